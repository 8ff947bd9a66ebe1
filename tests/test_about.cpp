// The About window: its design, the version line, the hidden extra on
// double-click and on a press of the flag, and the Help menu's "About".

#include <QMdiSubWindow>
#include <QTest>

#include "mainwindow/frmabout.h"
#include "platform/controls.h"
#include "platform/version.h"
#include "store/modvariables.h"
#include "tests/support/program.h"

using namespace testing_support;
using platform::px;

namespace {

TEST(AboutVersionLine, MinorAndRevisionFollowEachOtherWithoutASeparator) {
    struct Case {
        const char* stored;
        int major, minor, revision;
        const char* line;
    };
    // Minor 5 and revision 17 read as 517 after the dot, and minor 1 with revision 3 as 13. An
    // empty stored version leaves its place empty, hence the two spaces in the last line.
    const Case cases[] = {
        {"1.00", 1, 1, 3, "Version: 1.00 [EXE: 1.13]"},
        {"1.00", 2, 5, 17, "Version: 1.00 [EXE: 2.517]"},
        {"", 1, 0, 0, "Version:  [EXE: 1.00]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(strAboutVersionLine(c.stored, c.major, c.minor, c.revision), c.line);
    }
}

// The program is already running when a test body begins, so SQL in a test changes the database
// after start-up, not before it.
class AboutTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        start();
    }
    // Builds the expected number from the running executable, so the tests hold for whatever
    // version it carries. The dot stands only after the major number, as in the version line.
    QString exeNumbers() const {
        const platform::ExeVersion v = platform::exeVersion();
        return QString::number(v.majorNo) + "." + QString::number(v.minorNo) + QString::number(v.revisionNo);
    }
};

TEST_F(AboutTest, HelpAboutShowsItWithTheStoredAndTheExecutableVersion) {
    // The row changes after start-up, so 3.21 can appear only if the version is read later than
    // that, when the window opens.
    env->sql("UPDATE tblprogramsetting SET strVersion = '3.21';");
    frame().mnuAbout->trigger();
    // Checked before the first frmAbout() call, which would load the form itself and hide a menu
    // entry that does nothing.
    ASSERT_TRUE(frmAbout.isLoaded());
    EXPECT_TRUE(frmAbout().visible());
    EXPECT_EQ(frmAbout().lblAboutBox[4]->caption(), "Version: 3.21 [EXE: " + exeNumbers() + "]");
    EXPECT_EQ(frmAbout().lblAboutBox[3]->caption(),
              "Special thanks to my good friend and father for the great idea to develop this program!");
    EXPECT_EQ(frmAbout().widget()->windowTitle(), "About");
    EXPECT_TRUE(env->dialogs.shown.empty());
}

TEST_F(AboutTest, WithoutASettingsRowTheVersionIsOnePointNoughtNought) {
    // With the row gone there is no stored version to read, and the line falls back to 1.00
    // instead of staying empty as it does for an empty string.
    env->sql("DELETE FROM tblprogramsetting;");
    mnuAbout_Click();
    EXPECT_EQ(frmAbout().lblAboutBox[4]->caption(), "Version: 1.00 [EXE: " + exeNumbers() + "]");
}

TEST_F(AboutTest, ElementsStandWhereTheDesignPutsThem) {
    // The form is loaded but not shown here, so the test sees the design state before any event
    // has changed it.
    auto& a = frmAbout();
    struct Case {
        const char* name;
        QWidget* w;
        QRect twips;
        bool visible;
    };
    // Positions are in twips, 15 to a pixel at 96 dpi, so 299 * 15 stands for a picture 299 pixels
    // wide. They count from the parent's corner, which may put them below zero.
    const Case cases[] = {
        {"picHoldAbout", a.picHoldAbout, {-60, -75, 7035, 3690}, true},
        {"picMoravelle", a.picMoravelle, {60, 60, 299 * 15, 240 * 15}, true},
        {"picOlderMoravelle2", a.picOlderMoravelle2, {2880, 0, 1695, 975}, false},
        {"picOlderMoravelle1", a.picOlderMoravelle1, {-120, 0, 1880, 2535}, false},
        {"picCanadaFlag", a.picCanadaFlag, {4665, 135, 2250, 1320}, true},
        {"lblAboutBox(0)", a.lblAboutBox[0], {4590, 1560, 2385, 225}, true},
        {"lblAboutBox(1)", a.lblAboutBox[1], {4680, 1800, 2175, 255}, true},
        {"lblAboutBox(2)", a.lblAboutBox[2], {4680, 2040, 2175, 255}, true},
        {"lblAboutBox(4)", a.lblAboutBox[4], {4680, 2400, 2175, 255}, true},
        {"lblAboutBox(3)", a.lblAboutBox[3], {4680, 2640, 2295, 735}, true},
        {"lblEgg", a.lblEgg, {4680, 3360, 2175, 375}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each number goes through px on its own. Some are no multiple of 15, such as the width
        // 1880, so the expected values have to be rounded in the same way as the form's.
        EXPECT_EQ(c.w->geometry(), QRect(px(c.twips.x()), px(c.twips.y()), px(c.twips.width()), px(c.twips.height())));
        // isVisible() would be false for every element while the window is not shown; isHidden()
        // tells only whether the element itself is hidden.
        EXPECT_EQ(!c.w->isHidden(), c.visible);
    }
    // The position checked above for this picture counts from picMoravelle, not from the window.
    EXPECT_EQ(a.picOlderMoravelle2->parentWidget(), a.picMoravelle);
    EXPECT_EQ(a.picMoravelle->pixmap().size(), QSize(299, 240));
    EXPECT_EQ(a.picOlderMoravelle1->pixmap().size(), QSize(123, 169));
    EXPECT_EQ(a.picOlderMoravelle2->pixmap().size(), QSize(113, 66));
    EXPECT_EQ(a.picCanadaFlag->pixmap().size(), QSize(150, 88));
    // Label 3 is left out because it differs: it wraps its longer text and uses a smaller font,
    // both checked below.
    for (int i : {0, 1, 2, 4}) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(a.lblAboutBox[i]->font().pointSizeF(), 9.0);
        EXPECT_TRUE(a.lblAboutBox[i]->alignment() & Qt::AlignHCenter);
        EXPECT_FALSE(a.lblAboutBox[i]->autoFillBackground()) << "transparent";
    }
    EXPECT_TRUE(a.lblAboutBox[3]->wordWrap());
    EXPECT_DOUBLE_EQ(a.lblAboutBox[3]->font().pointSizeF(), 8.25);
    EXPECT_TRUE(a.lblEgg->font().italic());
    EXPECT_TRUE(a.lblEgg->alignment() & Qt::AlignRight);
    EXPECT_EQ(platform::backColor(a.lblEgg), 0xFFFFFF);
    EXPECT_EQ(a.lblEgg->caption(), "egg finder? so... then find it!");
    EXPECT_TRUE(a.lblAboutBox[2]->caption().contains("@"));
    for (int i : {0, 1, 2}) EXPECT_TRUE(a.lblAboutBox[i]->caption().contains("example.org"));
}

TEST_F(AboutTest, DoubleClickShowsTheLabelAndTogglesThePicturesAndTheFlagTogglesTheLabel) {
    auto& a = frmAbout();
    a.show();
    // The flag first: the label with its design text.
    QTest::mousePress(a.picCanadaFlag, Qt::RightButton);
    // The right button shows the label and the left one hides it again, so the flag toggles on
    // either button.
    EXPECT_FALSE(a.lblEgg->isHidden());
    EXPECT_EQ(a.lblEgg->caption(), "egg finder? so... then find it!");
    QTest::mousePress(a.picCanadaFlag, Qt::LeftButton);
    EXPECT_TRUE(a.lblEgg->isHidden());

    struct Step {
        int line;
        bool pictures;
    };
    // The steps build on each other: the pictures start hidden and change with each double-click,
    // whichever line it hits, so they are shown, hidden and shown again. The label does not toggle
    // here; it stays visible throughout.
    for (const Step s : {Step{4, true}, Step{0, false}, Step{3, true}}) {
        SCOPED_TRACE(s.line);
        QTest::mouseDClick(a.lblAboutBox[s.line], Qt::LeftButton);
        EXPECT_FALSE(a.lblEgg->isHidden());
        EXPECT_EQ(a.lblEgg->caption(), "2011 pixs other is 1996 me!");
        EXPECT_EQ(!a.picOlderMoravelle1->isHidden(), s.pictures);
        EXPECT_EQ(!a.picOlderMoravelle2->isHidden(), s.pictures);
    }
    // The flag hides it, a double-click shows it again; its caption stays.
    QTest::mousePress(a.picCanadaFlag, Qt::LeftButton);
    EXPECT_TRUE(a.lblEgg->isHidden());
    QTest::mouseDClick(a.lblAboutBox[1], Qt::LeftButton);
    EXPECT_FALSE(a.lblEgg->isHidden());
    EXPECT_EQ(a.lblEgg->caption(), "2011 pixs other is 1996 me!");
}

TEST_F(AboutTest, TheNextShowStartsAgainFromTheDesign) {
    // Changes the label's caption and shows the pictures, so that there is something for the next
    // show to have forgotten.
    frmAbout().lblAboutBox_DblClick(0);
    // Closes the surrounding MDI window, as its close button would, instead of unloading the form
    // directly.
    qobject_cast<QMdiSubWindow*>(frmAbout().widget()->parentWidget())->close();
    EXPECT_FALSE(frmAbout.isLoaded());
    // No event loop runs between the two shows, so the old window's queued deletion is carried out
    // by hand before a new one is opened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    mnuAbout_Click();
    EXPECT_TRUE(frmAbout().lblEgg->isHidden());
    EXPECT_TRUE(frmAbout().picOlderMoravelle1->isHidden());
    EXPECT_EQ(frmAbout().lblEgg->caption(), "egg finder? so... then find it!");
}

}  // namespace
