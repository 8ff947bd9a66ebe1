#include "platform/controls.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QValidator>
#include <algorithm>

#include "platform/services.h"
#include "platform/variant.h"

namespace platform {

void placeTwips(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(px(left), px(top), px(width), px(height));
}

QColor vbColor(long bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}
long toVb(const QColor& c) {
    return long(c.red()) | (long(c.green()) << 8) | (long(c.blue()) << 16);
}

long acceptedColour(long bgr) {
    if (bgr < 0 || bgr > 0xFFFFFF) throw RuntimeError(380, QStringLiteral("Invalid property value"));
    return bgr;
}

void setBackColor(QWidget* w, long bgr) {
    w->setProperty("vbBackColor", QVariant::fromValue<qlonglong>(bgr));
    QPalette p = w->palette();
    const QColor c = vbColor(bgr);
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
    if (qobject_cast<QLabel*>(w) == nullptr || w->autoFillBackground()) w->setAutoFillBackground(true);
}

long backColor(const QWidget* w) {
    return long(w->property("vbBackColor").toLongLong());
}

void setForeColor(QWidget* w, long bgr) {
    w->setProperty("vbForeColor", QVariant::fromValue<qlonglong>(bgr));
    QPalette p = w->palette();
    const QColor c = vbColor(bgr);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    w->setPalette(p);
}

long foreColor(const QWidget* w) {
    return long(w->property("vbForeColor").toLongLong());
}

QString plainToolTip(const QString& text) {
    // Qt reads a tooltip that looks like markup as rich text: such a text is
    // escaped, with its line breaks and blanks kept; any other stands as it is.
    if (text.isEmpty() || !Qt::mightBeRichText(text)) return text;
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

void setToolTipText(QWidget* w, const QString& text) {
    w->setProperty("vbToolTip", text);
    w->setToolTip(plainToolTip(text));
}

QString toolTipText(const QWidget* w) {
    return w->property("vbToolTip").toString();
}

void setVbFont(QWidget* w, const QString& family, double points, bool bold) {
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    w->setFont(f);
}

void detachHandlers(QWidget* root) {
    if (!root) return;
    for (TextBox* t : root->findChildren<TextBox*>()) {
        t->onChange = nullptr;
        t->onGotFocus = nullptr;
        t->onLostFocus = nullptr;
        t->onDblClick = nullptr;
        t->onKeyPress = nullptr;
        t->onKeyDown = nullptr;
        t->onKeyUp = nullptr;
    }
    for (CheckBox* c : root->findChildren<CheckBox*>()) c->onClick = nullptr;
    for (Button* b : root->findChildren<Button*>()) {
        b->onClick = nullptr;
        b->onGotFocus = nullptr;
    }
}

// ---- TextBox -----------------------------------------------------------------

namespace {
bool isLineBreak(QChar c) {
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x0B) || c == QChar(0x0C) ||
           c == QChar(0x85) || c == QChar(0x2028) || c == QChar(0x2029);
}

// Filters and limits what the user types, pastes or drops, as a single-line
// box of the design does: only the first line of what comes in is taken,
// each of its characters passes the box's key filter, and what would run
// past the typing limit is cut off there. Qt runs the validator on text set
// from code as well, which passes unchanged: were it refused, the box would
// count as invalid and take the next typing past the limit.
class TypingValidator : public QValidator {
public:
    explicit TypingValidator(TextBox* box) : QValidator(box), box_(box) {}
    State validate(QString& input, int& pos) const override {
        if (box_->settingFromCode()) return Acceptable;
        const QString& before = box_->acceptedText();
        // What came in: the text before the cursor that is new. What follows
        // the cursor is the old text after the selection, as it was.
        const int end = std::clamp(pos, 0, int(input.size()));
        int tail = int(input.size()) - end;
        if (tail > before.size() || input.right(tail) != before.right(tail)) {
            tail = 0;
            while (tail < before.size() && tail < input.size() &&
                   before[before.size() - 1 - tail] == input[input.size() - 1 - tail])
                ++tail;
        }
        int head = 0;
        while (head < before.size() - tail && head < input.size() - tail && before[head] == input[head]) ++head;
        const QString inserted = input.mid(head, input.size() - head - tail);
        QString kept = inserted;
        const auto lineEnd = std::find_if(kept.cbegin(), kept.cend(), isLineBreak);
        if (lineEnd != kept.cend()) kept.truncate(lineEnd - kept.cbegin());
        kept = box_->filterIncoming(kept);
        // A box that already holds more than its limit (text set from code)
        // takes nothing that would make it longer still.
        const int limit = box_->typingLimit();
        if (limit > 0) {
            const int room = std::max(limit, int(before.size())) - head - tail;
            if (kept.size() > room) kept.truncate(std::max(0, room));
        }
        if (kept != inserted) {
            input = input.left(head) + kept + input.right(tail);
            pos = head + int(kept.size());
            // Nothing taken: the box stays as it was, and no change is raised.
            if (input == before) return Invalid;
        }
        return Acceptable;
    }

private:
    TextBox* box_;
};
}  // namespace

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
    setValidator(new TypingValidator(this));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& t) {
        accepted_ = t;
        if (onChange) onChange();
    });
    setFrame(true);
}

void TextBox::setTypingLimit(int chars) {
    limit_ = chars;
}

void TextBox::setText(const QString& text) {
    fromCode_ = true;
    QLineEdit::setText(text);
    fromCode_ = false;
}

QString TextBox::filterIncoming(const QString& s) const {
    if (!onKeyPress) return s;
    QString out;
    for (QChar c : s) {
        int k = c.unicode();
        onKeyPress(k);
        if (k != 0) out += QChar(k);
    }
    return out;
}

void TextBox::keyPressEvent(QKeyEvent* e) {
    if (onKeyDown) onKeyDown(e->key(), int(e->modifiers() >> 25));
    const QString t = e->text();
    if (onKeyPress && t.size() == 1 && t[0].unicode() >= 32 && t[0].unicode() != 127) {
        int k = t[0].unicode();
        onKeyPress(k);
        if (k == 0) return;  // dropped
        if (k != t[0].unicode()) {
            QKeyEvent replaced(e->type(), 0, e->modifiers(), QString(QChar(k)));
            QLineEdit::keyPressEvent(&replaced);
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

void TextBox::keyReleaseEvent(QKeyEvent* e) {
    QLineEdit::keyReleaseEvent(e);
    if (!onKeyUp || e->isAutoRepeat()) return;
    int code = e->key();
    if (code == Qt::Key_Return || code == Qt::Key_Enter) code = 13;
    onKeyUp(code, int(e->modifiers() >> 25));
}

static bool movedWithinProgram(Qt::FocusReason r) {
    // A message box, a popup menu or another application taking the focus
    // is no move between controls.
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
}

void TextBox::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    if (onGotFocus && movedWithinProgram(e->reason())) onGotFocus();
}

void TextBox::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    if (onLostFocus && movedWithinProgram(e->reason())) onLostFocus();
}

void TextBox::mouseDoubleClickEvent(QMouseEvent* e) {
    QLineEdit::mouseDoubleClickEvent(e);
    if (onDblClick) onDblClick();
}

// ---- CheckBox / Label / Button -----------------------------------------------

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent) {
    connect(this, &QCheckBox::clicked, this, [this] {
        if (onClick) onClick();
    });
}

void CheckBox::setValue(int v) {
    const bool on = v != 0;
    if (on == isChecked()) return;
    setChecked(on);
    if (onClick) onClick();
}

Label::Label(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(false);
}

void Label::setDesignCaption(const QString& s) {
    QString shown;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] != QLatin1Char('&')) {
            shown += s[i];
        } else if (i + 1 < s.size() && s[i + 1] == QLatin1Char('&')) {
            shown += QLatin1Char('&');
            ++i;
        }
    }
    setCaption(shown);
}

void Label::setOpaque(bool opaque) {
    setAutoFillBackground(opaque);
}

void Label::setSingleBorder(bool on) {
    setFrameShape(on ? QFrame::Box : QFrame::NoFrame);
    setLineWidth(1);
}

Button::Button(QWidget* parent) : QPushButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, [this] {
        if (onClick) onClick();
    });
}

void Button::focusInEvent(QFocusEvent* e) {
    QPushButton::focusInEvent(e);
    if (onGotFocus && movedWithinProgram(e->reason())) onGotFocus();
}

void Button::setStrikethrough(bool on) {
    QFont f = font();
    f.setStrikeOut(on);
    setFont(f);
}

// ---- Timer -------------------------------------------------------------------

Timer::Timer(std::function<void()> handler, bool alignToSecond) : handler_(std::move(handler)), align_(alignToSecond) {
    backend_ = services().clock->makeTimer([this] { handler_(); });
}

Timer::~Timer() = default;

void Timer::setInterval(int ms) {
    if (ms == interval_) return;
    interval_ = ms;
    apply();
}

void Timer::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    apply();
}

void Timer::apply() {
    if (enabled_ && interval_ > 0)
        backend_->start(interval_, align_);
    else
        backend_->stop();
}

}  // namespace platform
