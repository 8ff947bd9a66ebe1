#pragma once
// Windows that exist once, as one global instance created on first
// reference (its load event runs then). The list of loaded windows is kept
// in load order. A window can be unloaded from inside one of its own
// handlers: its unload event runs at once and the object itself is deleted
// only once control is back in the event loop.

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class Form {
public:
    virtual ~Form();
    QWidget* widget() const { return widget_; }

    // Window state in the windows' values: 0 normal, 1 minimised, 2 maximised.
    int windowState() const;
    // Raises the resize event, synchronously, when the state changes.
    void setWindowState(int state);
    // Size in twips; raises the resize event when it changes. A minimised or
    // maximised window keeps its size.
    void setHeightTwips(int twips);
    void setWidthTwips(int twips);
    int heightTwips() const;
    int widthTwips() const;
    // A window of the frame's document area that opens gives the focus to
    // its first control in tab order; a side window is also activated.
    void show();
    void hide();
    bool visible() const;

    virtual void formLoad() {}
    virtual void formUnload() {}
    virtual void formResize() {}
    // The window's own focus event: raised when the window is activated
    // (a window whose controls take no focus receives it itself).
    virtual void formGotFocus() {}

    const char* name() const { return name_; }

protected:
    Form(const char* name, QWidget* widget);
    // The widget whose window state and size are the form's (an MDI child's
    // sub-window frame, or the widget itself).
    void setFrameWidget(QWidget* frame);
    QWidget* frame() const { return frame_ ? frame_ : widget_; }

private:
    friend class FormEvents;
    friend void unloadForm(Form*);
    friend QMdiSubWindow* addSideWindow(QMdiArea*, Form&, int, int, std::function<void()>);
    void raiseResizeIfChanged();
    const char* name_;
    QPointer<QWidget> widget_;
    QPointer<QWidget> frame_;
    int lastState_ = 0;
    QSize lastSize_;
    bool applying_ = false;
    bool side_ = false;
    std::unique_ptr<QObject> events_;

public:
    bool unloading = false;
};

// Turns a window's close box into an unload of its form.
class CloseToUnload : public QObject {
public:
    CloseToUnload(QObject* parent, std::function<void()> unload) : QObject(parent), unload_(std::move(unload)) {}
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::function<void()> unload_;
};

// Makes the form a side window of the frame's document area. The form's
// widget size when this is called is the window's designed inside size,
// where its controls are placed; the window keeps it, with a fixed border
// and caption around it, at (leftTwips, topTwips) in the area, and is never
// maximised along with a maximised board. Its close box runs `unload`.
QMdiSubWindow* addSideWindow(QMdiArea* area, Form& form, int leftTwips, int topTwips, std::function<void()> unload);

// A window's tab order: `first` in the order given, then every other
// control of the window that takes the focus, in the order they were made.
// The window's first control in tab order is first[0].
void setTabOrder(QWidget* window, const std::vector<QWidget*>& first);

// The loaded windows, first loaded first.
std::vector<Form*>& loadedForms();
void registerLoaded(Form* f);
// Runs the unload event and removes the window; safe from its own handler.
void unloadForm(Form* f);
// Tests: drops every window at once, without unload events.
void destroyAllForms();

// Each FormInstance registers a hook so that unloading or destroying a
// window clears its global reference.
void addForgetHook(std::function<void(Form*)> hook);

// The global instance of one window type.
template <class T>
class FormInstance {
public:
    FormInstance() {
        addForgetHook([this](Form* f) { forget(f); });
    }
    T& operator()() {
        if (!inst_) {
            inst_ = new T();
            registerLoaded(inst_);
            inst_->formLoad();
        }
        return *inst_;
    }
    bool isLoaded() const { return inst_ != nullptr; }
    T* peek() const { return inst_; }
    void unload() {
        if (inst_ && !inst_->unloading) unloadForm(inst_);
    }
    void forget(Form* f) {
        if (inst_ == f) inst_ = nullptr;
    }

private:
    T* inst_ = nullptr;
};

}  // namespace platform
