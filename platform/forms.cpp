#include "platform/forms.h"

#include <QEvent>
#include <QTimer>
#include <algorithm>

#include "platform/controls.h"
#include "platform/services.h"

namespace platform {

namespace {
std::vector<std::function<void(Form*)>>& forgetHooks() {
    static std::vector<std::function<void(Form*)>> h;
    return h;
}
void forget(Form* f) {
    for (auto& h : forgetHooks()) h(f);
}
bool takesTabFocus(const QWidget* window, const QWidget* w) {
    return window->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus);
}
// A window that opens gives the focus to its first control in tab order, so
// that control's focus event runs.
void focusFirstControl(QWidget* window) {
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (takesTabFocus(window, w) && w->isEnabled() && w->isVisibleTo(window)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}
}  // namespace

void setTabOrder(QWidget* window, const std::vector<QWidget*>& first) {
    // The focus chain starts in the order the controls were made, so any
    // control left out would stand wherever it was made: ahead of the
    // listed ones or among them.
    std::vector<QWidget*> order = first;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (takesTabFocus(window, w) && std::find(first.begin(), first.end(), w) == first.end()) order.push_back(w);
    }
    for (size_t k = 1; k < order.size(); ++k) QWidget::setTabOrder(order[k - 1], order[k]);
}

// Watches the frame widget for state and size changes made outside the
// form's own setters (the user, the window manager).
// A top-level window's activation is its focus event; an MDI child's comes
// from its sub-window (see setFrameWidget).
class FormEvents : public QObject {
public:
    explicit FormEvents(Form* f) : form_(f) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::WindowStateChange || e->type() == QEvent::Resize) {
            if (!form_->applying_) form_->raiseResizeIfChanged();
        }
        if (e->type() == QEvent::WindowActivate && !qobject_cast<QMdiSubWindow*>(o)) form_->formGotFocus();
        return false;
    }

private:
    Form* form_;
};

bool CloseToUnload::eventFilter(QObject*, QEvent* e) {
    if (e->type() == QEvent::Close) {
        e->ignore();
        unload_();
        return true;
    }
    return false;
}

QMdiSubWindow* addSideWindow(QMdiArea* area, Form& form, int leftTwips, int topTwips, std::function<void()> unload) {
    QWidget* w = form.widget();
    // The area would otherwise maximise the side window along with the
    // maximised board as soon as it is activated.
    area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    auto* sub = area->addSubWindow(w, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    // A fixed border: the designed size is the window's inside, where its
    // controls are placed; the frame and caption go around it.
    w->setFixedSize(w->size());
    sub->setFixedSize(sub->minimumSizeHint());
    sub->move(px(leftTwips), px(topTwips));
    form.setFrameWidget(sub);
    form.side_ = true;
    sub->installEventFilter(new CloseToUnload(sub, std::move(unload)));
    return sub;
}

void addForgetHook(std::function<void(Form*)> hook) {
    forgetHooks().push_back(std::move(hook));
}

std::vector<Form*>& loadedForms() {
    static std::vector<Form*> list;
    return list;
}

void registerLoaded(Form* f) {
    loadedForms().push_back(f);
}

Form::Form(const char* name, QWidget* widget) : name_(name), widget_(widget) {
    events_ = std::make_unique<FormEvents>(this);
    widget->installEventFilter(events_.get());
    lastSize_ = widget->size();
}

Form::~Form() {
    detachHandlers(widget_);
    if (frame_) frame_->removeEventFilter(events_.get());
    if (widget_) {
        widget_->removeEventFilter(events_.get());
        QWidget* w = frame_ ? frame_.data() : widget_.data();
        delete w;
    }
}

void Form::setFrameWidget(QWidget* f) {
    widget_->removeEventFilter(events_.get());
    frame_ = f;
    f->installEventFilter(events_.get());
    lastSize_ = f->size();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(f)) {
        QObject::connect(sub, &QMdiSubWindow::windowStateChanged, events_.get(),
                         [this](Qt::WindowStates before, Qt::WindowStates now) {
                             if (!(before & Qt::WindowActive) && (now & Qt::WindowActive)) formGotFocus();
                         });
    }
}

int Form::windowState() const {
    const Qt::WindowStates s = frame()->windowState();
    if (s & Qt::WindowMinimized) return 1;
    if (s & Qt::WindowMaximized) return 2;
    return 0;
}

void Form::raiseResizeIfChanged() {
    const int state = windowState();
    const QSize size = frame()->size();
    if (state == lastState_ && size == lastSize_) return;
    lastState_ = state;
    lastSize_ = size;
    formResize();
}

void Form::setWindowState(int state) {
    if (state == windowState()) return;
    applying_ = true;
    Qt::WindowStates s = frame()->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == 1) s |= Qt::WindowMinimized;
    if (state == 2) s |= Qt::WindowMaximized;
    frame()->setWindowState(s);
    applying_ = false;
    raiseResizeIfChanged();
}

void Form::setHeightTwips(int twips) {
    if (windowState() != 0) return;
    const int h = px(twips);
    if (frame()->height() == h) return;
    applying_ = true;
    frame()->resize(frame()->width(), h);
    applying_ = false;
    raiseResizeIfChanged();
}

void Form::setWidthTwips(int twips) {
    if (windowState() != 0) return;
    const int w = px(twips);
    if (frame()->width() == w) return;
    applying_ = true;
    frame()->resize(w, frame()->height());
    applying_ = false;
    raiseResizeIfChanged();
}

int Form::heightTwips() const {
    return frame()->height() * kTwipsPerPixel;
}
int Form::widthTwips() const {
    return frame()->width() * kTwipsPerPixel;
}

void Form::show() {
    const bool opening = !frame()->isVisible();
    frame()->show();
    auto* sub = qobject_cast<QMdiSubWindow*>(frame());
    if (!sub) return;
    if (side_) {
        // Showing a side window that is open only brings it forward.
        if (sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
        sub->raise();
    }
    if (opening && !widget_->focusWidget()) focusFirstControl(widget_);
}
void Form::hide() {
    frame()->hide();
}
bool Form::visible() const {
    return frame()->isVisible();
}

namespace {
// Deletes an unloaded form once control is back in the event loop. While a
// sound plays the window's events run inside the play, with the handler
// that started it (perhaps one of this form's) waiting further down the
// stack, so the form is kept until the play is over.
void deleteWhenDone(Form* f, int ms) {
    QTimer::singleShot(ms, [f] {
        const SoundPlayer* sound = services().sound;
        if (sound && sound->playing())
            deleteWhenDone(f, 50);
        else
            delete f;
    });
}
}  // namespace

void unloadForm(Form* f) {
    if (f->unloading) return;
    f->unloading = true;
    f->formUnload();
    auto& list = loadedForms();
    list.erase(std::remove(list.begin(), list.end(), f), list.end());
    forget(f);
    f->hide();
    // The object may still be running one of its own handlers.
    deleteWhenDone(f, 0);
}

void destroyAllForms() {
    auto list = loadedForms();
    loadedForms().clear();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        forget(*it);
        delete *it;
    }
}

}  // namespace platform
