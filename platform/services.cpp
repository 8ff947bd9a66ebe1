// The services the program reaches, and the yield to pending window
// messages, which also lets a test clock fire the timers that fell due.

#include "platform/services.h"

#include <QCoreApplication>

namespace platform {

Services& services() {
    static Services s;
    return s;
}

void doEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (services().clock) services().clock->fireDueTimers();
}

}  // namespace platform
