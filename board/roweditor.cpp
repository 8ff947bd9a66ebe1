// The row editors' shared strip: design, row number and closing pattern.

#include "board/roweditor.h"

#include "mainwindow/mdichimewick.h"
#include "store/conversions.h"
#include "store/modvariables.h"
#include "store/sidewindows.h"

using namespace platform;

namespace {
// Twips: one line as tall as the board's boxes, in the middle of the
// window's inside height.
constexpr int kStripHeight = 375;
// With these numbers the strip starts at 135 twips, which leaves 135 above and 135 below.
constexpr int kStripTop = (645 - kStripHeight) / 2;
}  // namespace

// Makes only the window and its number label. A derived editor adds the rest with makeBox and
// addButton, whose controls belong to this widget, and joins the board with placeOverBoard.
RowEditor::RowEditor(const char* name, const QString& caption, int widthTwips) : Form(name, new QWidget()) {
    QWidget* w = widget();
    w->setWindowTitle(caption);
    w->resize(px(widthTwips), px(645));
    setVbFont(w, QStringLiteral("Arial"), 9.75);

    lblintIndex = new Label(w);
    placeTwips(lblintIndex, 0, (645 - 285) / 2, 285, 285);  // square
    // Until an opener writes a row number here, editedRow finds none and gives -1.
    lblintIndex->setCaption(QStringLiteral("#"));
    setForeColor(lblintIndex, 0xC000C0);
    lblintIndex->setAlignment(Qt::AlignCenter);
}

TextBox* RowEditor::makeBox() {
    auto* box = new TextBox(widget());
    placeTwips(box, 300, kStripTop, 8295, kStripHeight);
    box->setTypingLimit(200);
    return box;
}

Button* RowEditor::addButton(int leftTwips, int widthTwips, const QPixmap& picture, long backColor, const char* tip) {
    auto* b = new Button(widget());
    placeTwips(b, leftTwips, kStripTop, widthTwips, kStripHeight);
    if (backColor >= 0) setBackColor(b, backColor);
    b->setIcon(QIcon(picture));
    b->setIconSize(picture.size());
    setToolTipText(b, QString::fromLatin1(tip));
    return b;
}

void RowEditor::placeOverBoard(std::function<void()> unload) {
    addSideWindow(mdiChimewick().mdiArea(), *this, 45, 435, std::move(unload));
}

// The label counts from 1 and the rows from 0, so "5" gives row 4. A caption that fails to convert
// leaves n at 0, which is out of range and gives -1.
int RowEditor::editedRow() const {
    int32_t n = 0;
    ignoreErrors([&] { n = lngNoNull(Variant(lblintIndex->caption())); });
    return n >= 1 && n <= kRows ? n - 1 : -1;
}

void RowEditor::formUnload() {
    sideWindowClosing(false);
}
