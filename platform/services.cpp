// The services the program reaches, and the yield to pending window
// messages. A yield returns only when everything the program changed on
// its windows before or during it has been painted and handed to the
// window system, a window shown just before it included; it also lets a
// test clock fire the timers that fell due.

#include "platform/services.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace platform {

Services& services() {
    static Services s;
    return s;
}

namespace {

// The top-level windows shown since the last yield.
class ShownWindows : public QObject {
public:
    using QObject::QObject;
    // Starts watching; the windows already on the way to the screen count
    // as just shown.
    static ShownWindows* watch() {
        auto* s = new ShownWindows(qApp);
        for (QWidget* w : QApplication::topLevelWidgets()) s->note(w);
        qApp->installEventFilter(s);
        return s;
    }
    QList<QPointer<QWidget>> take() { return std::exchange(shown_, {}); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->isWidgetType()) note(static_cast<QWidget*>(o));
        return false;
    }

private:
    void note(QWidget* w) {
        if (w->isWindow() && !shown_.contains(w)) shown_.append(w);
    }
    QList<QPointer<QWidget>> shown_;
};

bool waitingForScreen(const QWidget* w) {
    if (!w || !w->isVisible() || w->isMinimized()) return false;
    const QWindow* h = w->windowHandle();
    return h && !h->isExposed();
}

// A widget window paints only once the window system has exposed it. A
// window that was hidden and is shown again is exposed only after a round
// trip through the window manager, which a yield that merely looks at the
// pending events does not wait for: a blocking step of the caller's next
// would leave the window blank until it ends. The wait is bounded,
// and each showing is waited for once, so a window that the window system
// keeps off the screen (another workspace) costs one short wait, not one
// at every yield.
void awaitShownWindows() {
    if (!qApp) return;
    static QPointer<ShownWindows> watcher;
    if (!watcher) watcher = ShownWindows::watch();
    const QList<QPointer<QWidget>> shown = watcher->take();
    const auto anyWaiting = [&] { return std::any_of(shown.begin(), shown.end(), waitingForScreen); };
    if (!anyWaiting()) return;
    QDeadlineTimer deadline(500);
    QTimer wake;  // ends the last wait for events on time
    wake.setSingleShot(true);
    wake.start(int(deadline.remainingTime()));
    while (anyWaiting() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

}  // namespace

void doEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (services().clock) services().clock->fireDueTimers();
    awaitShownWindows();
    // A control shown asks for its paint in two posted steps (its own
    // update-later, then its window's update request), and a step posted
    // while the events above ran waits for the next pass of the event loop.
    // The caller may block next, so both steps are delivered here, in their
    // order.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

}  // namespace platform
