// The services the program reaches, and the yield to pending window
// messages. A yield returns only when everything the program changed on
// its windows before or during it has been painted and handed to the
// window system; it also lets a test clock fire the timers that fell due.

#include "platform/services.h"

#include <QCoreApplication>
#include <QEvent>

namespace platform {

Services& services() {
    static Services s;
    return s;
}

void doEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (services().clock) services().clock->fireDueTimers();
    // A control shown asks for its paint in two posted steps (its own
    // update-later, then its window's update request), and a step posted
    // while the events above ran waits for the next pass of the event loop.
    // The caller may block next (a play holds the thread until the sound
    // ends), so both steps are delivered here, in their order.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

}  // namespace platform
