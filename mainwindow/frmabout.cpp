// The About window: its design, the version line and the hidden extra.

#include "mainwindow/frmabout.h"

#include <QMouseEvent>

#include "mainwindow/mdichimewick.h"
#include "platform/variant.h"
#include "platform/version.h"
#include "resources/pictures.h"
#include "store/settings.h"
#include "store/sidewindows.h"

using namespace platform;

platform::FormInstance<FrmAbout> frmAbout;

namespace {
const char* kThanks = "Special thanks to my good friend and father for the great idea to develop this program!";

// A label or picture that reports double-clicks and presses. A double-click
// is no second press.
class Clickable : public Label {
public:
    using Label::Label;
    // Either may stay empty, and the handlers test for that because calling an empty std::function
    // throws.
    std::function<void()> onDblClick, onPress;

protected:
    // Qt's own double-click handler calls mousePressEvent. Without this override the second click
    // on the flag would run onPress again and undo what the first one showed.
    void mouseDoubleClickEvent(QMouseEvent*) override {
        if (onDblClick) onDblClick();
    }
    void mousePressEvent(QMouseEvent*) override {
        if (onPress) onPress();
    }
};

// A picture box holding its picture at the given place and size (twips).
Clickable* picture(QWidget* parent, int l, int t, int w, int h, const QImage& img) {
    auto* pic = new Clickable(parent);
    placeTwips(pic, l, t, w, h);
    pic->setPixmap(QPixmap::fromImage(img));
    pic->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return pic;
}
}  // namespace

// Stored version "3.1" with the numbers 2, 0 and 7 gives "Version: 3.1 [EXE: 2.07]". The numbers
// are not padded, so revision 12 would give "2.012".
QString strAboutVersionLine(const QString& storedVersion, int major, int minor, int revision) {
    return QStringLiteral("Version: ") + storedVersion + QStringLiteral(" [EXE: ") + QString::number(major) +
           QLatin1Char('.') + QString::number(minor) + QString::number(revision) + QLatin1Char(']');
}

FrmAbout::FrmAbout() : Form("frmAbout", new QWidget()) {
    QWidget* w = widget();
    w->setWindowTitle(QStringLiteral("About"));
    w->resize(px(6930), px(3600));
    setVbFont(w, QStringLiteral("Arial"), 8.25);

    picHoldAbout = new QWidget(w);
    // The holder starts at a negative offset and the places of its children count from its corner:
    // the flag at 4665, 135 appears at 4605, 60 in the window.
    placeTwips(picHoldAbout, -60, -75, 7035, 3690);
    QWidget* hold = picHoldAbout;

    const QImage main = pictures::aboutPicture();
    // placeTwips takes twips while the image is measured in pixels, hence the factor. The box
    // comes out at the image's own size.
    picMoravelle = picture(hold, 60, 60, main.width() * kTwipsPerPixel, main.height() * kTwipsPerPixel, main);
    // This one is a child of picMoravelle, not of the holder. Its place counts from that picture,
    // it is clipped to it, and it disappears whenever that picture does.
    picOlderMoravelle2 = picture(picMoravelle, 2880, 0, 1695, 975, pictures::olderPicture2());
    // An explicit hide() is needed: Qt shows the other children together with the window, but
    // leaves out those that were hidden by name.
    picOlderMoravelle2->hide();
    picOlderMoravelle1 = picture(hold, -120, 0, 1880, 2535, pictures::olderPicture1());
    picOlderMoravelle1->hide();
    auto* flag = picture(hold, 4665, 135, 2250, 1320, pictures::flagPicture());
    flag->onPress = [this] { ignoreErrors([this] { picCanadaFlag_MouseDown(); }); };
    picCanadaFlag = flag;

    struct Line {
        int left, top, width, height;
        const char* text;
    };
    // The row number is the index into lblAboutBox, and other code relies on it: row 3 is the
    // thanks line and row 4 the version line, blank until formLoad fills it. Row 4 stands above
    // row 3 in the window.
    const Line lines[5] = {{4590, 1560, 2385, 225, "chimewick.example.org"},
                           {4680, 1800, 2175, 255, "help.example.org"},
                           {4680, 2040, 2175, 255, "alarm@example.org"},
                           {4680, 2640, 2295, 735, kThanks},
                           {4680, 2400, 2175, 255, ""}};
    for (int i = 0; i < 5; ++i) {
        auto* l = new Clickable(hold);
        placeTwips(l, lines[i].left, lines[i].top, lines[i].width, lines[i].height);
        l->setCaption(QString::fromLatin1(lines[i].text));
        if (i == 3) {
            l->setWordWrap(true);
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        } else {
            setVbFont(l, QStringLiteral("Arial"), 9);
            l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        }
        l->onDblClick = [this, i] { ignoreErrors([this, i] { lblAboutBox_DblClick(i); }); };
        lblAboutBox[i] = l;
    }
    // Each picture is raised above the one laid before it, the labels on top.
    picOlderMoravelle1->raise();
    // raise() puts a widget above its siblings, so the later call wins. lblEgg is created after
    // this loop and therefore lies above them all.
    for (Label* l : lblAboutBox) l->raise();

    lblEgg = new Label(hold);
    placeTwips(lblEgg, 4680, 3360, 2175, 375);
    lblEgg->setCaption(QStringLiteral("egg finder? so... then find it!"));
    lblEgg->setOpaque(true);
    setBackColor(lblEgg, 0xFFFFFF);
    QFont egg(QStringLiteral("Arial"));
    egg.setPointSizeF(8.25);
    egg.setItalic(true);
    lblEgg->setFont(egg);
    lblEgg->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lblEgg->hide();

    addSideWindow(mdiChimewick().mdiArea(), *this, 45, 435, [] { frmAbout.unload(); });
}

// If either version cannot be read, the caption call is not reached and the version line stays
// blank. The thanks line is set outside that guard and appears in either case.
void FrmAbout::formLoad() {
    ignoreErrors([this] {
        const ExeVersion v = exeVersion();
        lblAboutBox[4]->setCaption(
            strAboutVersionLine(subReturnChimewickVersion(), v.majorNo, v.minorNo, v.revisionNo));
    });
    lblAboutBox[3]->setCaption(QString::fromLatin1(kThanks));
}

void FrmAbout::formUnload() {
    sideWindowClosing(false);
}

// The same for each label, so the index is ignored. Every double-click flips both older pictures,
// while the hidden line gets its second text and stays shown.
void FrmAbout::lblAboutBox_DblClick(int) {
    ignoreErrors([this] { lblEgg->setCaption(QStringLiteral("2011 pixs other is 1996 me!")); });
    ignoreErrors([this] { lblEgg->show(); });
    ignoreErrors([this] { picOlderMoravelle1->setVisible(picOlderMoravelle1->isHidden()); });
    ignoreErrors([this] { picOlderMoravelle2->setVisible(picOlderMoravelle2->isHidden()); });
}

// isHidden() reports the widget's own hidden flag, whether or not the window is on screen, so
// passing it to setVisible() flips the state.
void FrmAbout::picCanadaFlag_MouseDown() {
    lblEgg->setVisible(lblEgg->isHidden());
}

void mnuAbout_Click() {
    ignoreErrors([] { frmAbout().show(); });
}
