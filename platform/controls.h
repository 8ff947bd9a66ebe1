#pragma once
// Controls with the behaviour the windows rely on:
// - a text box raises its change event on every change of its text, also
//   from code; it holds one line: a paste or a drop keeps its first line, and
//   its length limit stops typing and cuts a paste there, never what code
//   writes; its lost-focus event means the focus went to another control of
//   the program (not a message box or another application);
// - a check box changed from code raises its click only when its value
//   changes;
// - labels, captions and tooltips show text as plain text;
// - timers have an interval and an enabled state, and a zero interval never
//   fires.
// Sizes are given in twips, 15 to a pixel; colours as &H00BBGGRR values.

#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>

namespace platform {

class TimerBackend;

inline constexpr int kTwipsPerPixel = 15;
inline int px(int twips) {
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}
void placeTwips(QWidget* w, int left, int top, int width, int height);
// A new control of a window's design, placed in twips.
template <class T>
T* make(QWidget* parent, int left, int top, int width, int height) {
    auto* c = new T(parent);
    placeTwips(c, left, top, width, height);
    return c;
}

QColor vbColor(long bgr);
long toVb(const QColor& c);

// The colours a window or control takes: &H0 to &HFFFFFF. Any other value is
// refused with run-time error 380, and the colour stays as it was.
long acceptedColour(long bgr);

// Background and text colours, kept as the values that were set.
void setBackColor(QWidget* w, long bgr);
long backColor(const QWidget* w);
void setForeColor(QWidget* w, long bgr);
long foreColor(const QWidget* w);

// A tooltip shown exactly as given (never read as markup).
void setToolTipText(QWidget* w, const QString& text);
// The tooltip text Qt shows as `text` reads.
QString plainToolTip(const QString& text);
QString toolTipText(const QWidget* w);

void setVbFont(QWidget* w, const QString& family, double points, bool bold = false);

// Drops every event handler of the controls under root (a window being
// destroyed raises no more events into its code).
void detachHandlers(QWidget* root);

class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);
    // Typing limit; 0 means none. Text set from code is never cut, and a
    // box holding more than the limit takes no further typing.
    void setTypingLimit(int chars);
    int typingLimit() const { return limit_; }
    void setText(const QString& text);
    bool settingFromCode() const { return fromCode_; }

    std::function<void()> onChange;
    std::function<void()> onGotFocus;
    std::function<void()> onLostFocus;
    std::function<void()> onDblClick;
    // Character filter for typed and pasted characters: KeyAscii in and out;
    // 0 drops the character.
    std::function<void(int& keyAscii)> onKeyPress;
    std::function<void(int keyCode, int shift)> onKeyDown;
    std::function<void(int keyCode, int shift)> onKeyUp;

    // Applies onKeyPress to each character of a text coming in by typing,
    // pasting or dropping.
    QString filterIncoming(const QString& s) const;
    // The text as it stood before the change being validated.
    const QString& acceptedText() const { return accepted_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    int limit_ = 0;
    bool fromCode_ = false;
    QString accepted_;
};

class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent = nullptr);
    int value() const { return isChecked() ? 1 : 0; }
    // Raises the click event only when the value changes.
    void setValue(int v);
    std::function<void()> onClick;
};

class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);
    QString caption() const { return text(); }
    void setCaption(const QString& s) {
        if (text() != s) setText(s);
    }
    // A caption from a window's design: "&&" shows as "&", and a single "&"
    // (an access-key mark) does not show.
    void setDesignCaption(const QString& s);
    void setOpaque(bool opaque);
    void setSingleBorder(bool on);
};

// A button pressed with the mouse takes the focus before its click, so the
// box being edited loses the focus (and commits) first.
class Button : public QPushButton {
    Q_OBJECT
public:
    explicit Button(QWidget* parent = nullptr);
    std::function<void()> onClick;
    std::function<void()> onGotFocus;
    // Strikethrough of the caption font.
    void setStrikethrough(bool on);
    bool strikethrough() const { return font().strikeOut(); }

protected:
    void focusInEvent(QFocusEvent* e) override;
};

// A timer in the windows' sense: Interval (ms) and Enabled. A zero interval
// does not fire. With alignToSecond it fires just after each wall-clock
// second begins (the interval must then be 1000).
class Timer {
public:
    Timer(std::function<void()> handler, bool alignToSecond = false);
    ~Timer();
    int interval() const { return interval_; }
    bool enabled() const { return enabled_; }
    void setInterval(int ms);
    void setEnabled(bool on);
    // Runs the handler as the timer would.
    void fire() { handler_(); }

private:
    void apply();
    std::function<void()> handler_;
    bool align_;
    int interval_ = 0;
    bool enabled_ = false;
    std::unique_ptr<TimerBackend> backend_;
};

}  // namespace platform
