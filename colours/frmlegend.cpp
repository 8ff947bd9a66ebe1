// The legend window: its design, its painting by scheme on each activation
// and its closing. A scheme code other than 0, 1 or 2 paints nothing and the
// window keeps the colours it has.

#include "colours/frmlegend.h"

#include <QApplication>
#include <QPalette>

#include "colours/colourmenus.h"
#include "mainwindow/mdichimewick.h"
#include "store/modvariables.h"
#include "store/sidewindows.h"

using namespace platform;

platform::FormInstance<FrmLegend> frmLegend;

namespace {

// Colour values carry red in the lowest byte: 0xFF is red, 0xFF00 green and 0xFFFF, red and green
// together, yellow. band holds the backgrounds of the first five labels in label order; the sixth
// label has no field here because it copies the title's colours.
struct LegendColours {
    long form, titleText, titleBack, bandText;
    long band[5];
};

// The band colours are those the board gives a row's description box.
bool coloursFor(int scheme, LegendColours& c) {
    switch (scheme) {
        case 0:
            c = {0xFFFFFF, 0x0, 0xFFFFFF, 0x0, {0xFFFFFF, 0xFF00, 0xFFFF, 0xFF, 0x80FF80}};
            return true;
        case 1:
            c = {0x4000, 0xFF00, 0x4000, 0x0, {0x8000, 0xFF00, 0xC000, 0xFFFF, 0x80FF80}};
            return true;
        case 2:
            // Scheme 2 reads the shared colours at each call, so a changed custom colour shows at
            // the window's next activation. Colour 02 serves twice, as window and title
            // background.
            c = {lngCustomColours02,
                 lngCustomColours01,
                 lngCustomColours02,
                 lngCustomColours08,
                 {lngCustomColours03, lngCustomColours04, lngCustomColours05, lngCustomColours06, lngCustomColours07}};
            return true;
        // c is left untouched here, so a caller must test the result before it paints.
        default:
            return false;
    }
}

// Index i belongs to lblColours[i]: captions 0 to 4 go with band[0] to band[4], and the last one
// explains the units.
const char* const kCaptions[6] = {
    "Alarm Clock will not trip for hours.",     "Under 8 minutes till Alarm Clock trips.",
    "Under 52 minutes till Alarm Clock trips.", "The Alarm has sounded for this event.",
    "24 Hour Alarm Clock has just passed.",     "d = days, h = hours, m = mins, s = seconds"};
// Backgrounds the labels start with, until Form_GotFocus paints them. The first five equal the
// bands of scheme 0.
const long kDesignBacks[6] = {0xFFFFFF, 0xFF00, 0xFFFF, 0xFF, 0x80FF80, 0xFFFFFF};

}  // namespace

FrmLegend::FrmLegend() : Form("frmLegend", new QWidget()) {
    QWidget* w = widget();
    w->setWindowTitle(QStringLiteral("Legend"));
    w->resize(px(5475), px(4245));
    setVbFont(w, QStringLiteral("Arial"), 9.75);
    const long window = toVb(QApplication::palette().color(QPalette::Base));
    const long windowText = toVb(QApplication::palette().color(QPalette::Text));
    setBackColor(w, window);

    lblTitle = new Label(w);
    placeTwips(lblTitle, 480, 240, 4575, 375);
    lblTitle->setCaption(QStringLiteral("FORM TITLES"));
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setOpaque(true);
    setForeColor(lblTitle, windowText);
    setBackColor(lblTitle, window);

    for (int i = 0; i < 6; ++i) {
        auto* l = new Label(w);
        // Rows are 480 apart and 375 high, which leaves a gap of 105. The last row starts at 840 +
        // 480 * 5 = 3240 and ends at 3615, inside the window's height of 4245.
        placeTwips(l, 480, 840 + 480 * i, 4575, 375);
        l->setCaption(QString::fromLatin1(kCaptions[i]));
        l->setAlignment(Qt::AlignCenter);
        l->setSingleBorder(true);
        l->setOpaque(true);
        setVbFont(l, QStringLiteral("Arial"), 12);
        setForeColor(l, windowText);
        setBackColor(l, kDesignBacks[i]);
        lblColours[i] = l;
    }

    addSideWindow(mdiChimewick().mdiArea(), *this, 45, 435, [] { frmLegend.unload(); });
}

void FrmLegend::formGotFocus() {
    Form_GotFocus();
}
void FrmLegend::formUnload() {
    Form_Unload();
}

// Sets each colour in an ignoreErrors call of its own, so one that fails does not keep the others
// from being painted.
void FrmLegend::Form_GotFocus() {
    LegendColours c{};
    if (!coloursFor(intColorPick, c)) return;
    ignoreErrors([&] { setBackColor(widget(), c.form); });
    ignoreErrors([&] { setForeColor(lblTitle, c.titleText); });
    ignoreErrors([&] { setBackColor(lblTitle, c.titleBack); });
    for (int i = 0; i < 5; ++i) ignoreErrors([&] { setForeColor(lblColours[i], c.bandText); });
    // Reads the colour back from the title, so the title must be painted first; done earlier, this
    // would copy the colour of the previous scheme. The background below depends on the same
    // order.
    ignoreErrors([&] { setForeColor(lblColours[5], foreColor(lblTitle)); });
    for (int i = 0; i < 5; ++i) ignoreErrors([&] { setBackColor(lblColours[i], c.band[i]); });
    ignoreErrors([&] { setBackColor(lblColours[5], backColor(lblTitle)); });
}

void FrmLegend::Form_Unload() {
    sideWindowClosing(false);
}

void mnuLegend_Click() {
    ignoreErrors([] { frmLegend().show(); });
}
