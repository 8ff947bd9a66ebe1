#include "mainwindow/frmabout.h"

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QMouseEvent>

#include "mainwindow/mdichimewick.h"
#include "resources/pictures.h"
#include "store/settings.h"
#include "store/sidewindows.h"

using namespace platform;

platform::FormInstance<FrmAbout> frmAbout;

namespace {
class Clickable : public Label {
public:
    using Label::Label;
    std::function<void()> onDblClick, onPress;

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override {
        if (onDblClick) onDblClick();
    }
    void mousePressEvent(QMouseEvent*) override {
        if (onPress) onPress();
    }
};
}  // namespace

FrmAbout::FrmAbout() : Form("frmAbout", new QWidget()) {
    QWidget* w = widget();
    w->setWindowTitle(QStringLiteral("About"));
    w->resize(px(6930), px(3600));
    setVbFont(w, QStringLiteral("Arial"), 8.25);

    auto* pic = new Clickable(w);
    placeTwips(pic, 60, 60, 4485, 3600);
    pic->setPixmap(pictures::windowIcon().pixmap(64, 64));
    pic->setAlignment(Qt::AlignCenter);
    picMoravelle = pic;
    auto* older2 = new Clickable(pic);
    placeTwips(older2, 2880, 0, 1695, 975);
    older2->setPixmap(pictures::windowIcon().pixmap(48, 48));
    older2->hide();
    picOlderMoravelle2 = older2;
    auto* older1 = new Clickable(w);
    placeTwips(older1, 0, 0, 1880, 2535);
    older1->setPixmap(pictures::windowIcon().pixmap(32, 32));
    older1->hide();
    picOlderMoravelle1 = older1;
    auto* flag = new Clickable(w);
    placeTwips(flag, 4665, 135, 2250, 1320);
    flag->setPixmap(pictures::windowIcon().pixmap(48, 48));
    flag->setAlignment(Qt::AlignCenter);
    flag->onPress = [this] { picCanadaFlag_MouseDown(); };
    picCanadaFlag = flag;

    const int tops[5] = {1560, 1800, 2040, 2640, 2400};
    const char* texts[5] = {"chimewick.example.org", "help.chimewick.example.org", "alarm@chimewick.example.org",
                            "Special thanks to my good friend and father for the great idea to develop this program!",
                            ""};
    for (int i = 0; i < 5; ++i) {
        auto* l = new Clickable(w);
        placeTwips(l, 4680, tops[i], i == 3 ? 2295 : 2175, i == 3 ? 735 : 255);
        l->setCaption(QString::fromLatin1(texts[i]));
        if (i == 3) {
            l->setWordWrap(true);
        } else {
            setVbFont(l, QStringLiteral("Arial"), 9);
            l->setAlignment(Qt::AlignCenter);
        }
        l->onDblClick = [this, i] { lblAboutBox_DblClick(i); };
        lblAboutBox[i] = l;
    }
    lblEgg = new Label(w);
    placeTwips(lblEgg, 4680, 3360, 2175, 375);
    lblEgg->setCaption(QStringLiteral("egg finder? so... then find it!"));
    lblEgg->setOpaque(true);
    setBackColor(lblEgg, 0xFFFFFF);
    lblEgg->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblEgg->hide();

    addSideWindow(mdiChimewick().mdiArea(), *this, 45, 435, [] { frmAbout.unload(); });
}

void FrmAbout::formLoad() {
    const QStringList v = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
    const QString major = v.value(0, QStringLiteral("1")), minor = v.value(1, QStringLiteral("0")),
                  rev = v.value(2, QStringLiteral("0"));
    lblAboutBox[4]->setCaption(QStringLiteral("Version: ") + subReturnChimewickVersion() + QStringLiteral(" [EXE: ") +
                               major + QLatin1Char('.') + minor + rev + QLatin1Char(']'));
    lblAboutBox[3]->setCaption(
        QStringLiteral("Special thanks to my good friend and father for the great idea to develop this program!"));
}

void FrmAbout::formUnload() {
    sideWindowClosing(false);
}

void FrmAbout::lblAboutBox_DblClick(int) {
    lblEgg->setCaption(QStringLiteral("2011 pixs other is 1996 me!"));
    lblEgg->show();
    picOlderMoravelle1->setVisible(picOlderMoravelle1->isHidden());
    picOlderMoravelle2->setVisible(picOlderMoravelle2->isHidden());
}

void FrmAbout::picCanadaFlag_MouseDown() {
    lblEgg->setVisible(lblEgg->isHidden());
}
