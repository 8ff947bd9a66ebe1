#include "platform/services.h"

#include <QCoreApplication>

namespace platform {

Services& services() {
    static Services s;
    return s;
}

void doEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace platform
