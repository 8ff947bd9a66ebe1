// The notification-area icon, its tips and the frame's window states, on the
// test icon and on Qt's own; the program name.

#include <QMenu>
#include <QTextDocument>
#include <QWindow>

#include "mainwindow/frmabout.h"
#include "platform/controls.h"
#include "platform/tray_qt.h"
#include "store/modvariables.h"
#include "tests/support/program.h"

using namespace testing_support;

namespace {

// Exercises the frame with a recording test icon that is fed shell messages by number, and later
// with Qt's own icon, whose activation signal is emitted by hand. A name change goes from the
// input box into the settings table and from there to the caption, the menu item and the tip.
// Hiding, minimising and restoring are followed through the frame's visibility, its window state
// and lngWindowState. Since an icon that is present refuses another add, tests that need a
// particular tip remove the icon first.
class TrayTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        start();
        // Cleared after the start, so that shown[0] in a test is the first box the test itself
        // caused.
        env->tray.log.clear();
        env->dialogs.shown.clear();
    }
    // Writes the table behind the program's back; a tip built afterwards picks the name up.
    void setName(const QString& name) { env->sql("UPDATE tblprogramsetting SET strprogramname = '" + name + "';"); }
};

TEST_F(TrayTest, TipTexts) {
    struct Case {
        int nameLength;
        const char* message;
        QString tip;
    };
    const QString n14(14, 'n'), n39(39, 'n'), n45(45, 'n');
    // The fixed part of the default tip takes 24 characters, so a name of 39 fills the limit of 63
    // exactly and one of 45 loses the last six characters of the sentence. An alarm tip shortens
    // the name to 15 characters instead and leaves the message whole. The two dots appear even
    // when nothing was cut, as with 14.
    const Case cases[] = {
        {14, "", "[" + n14 + "] Double LEFT Click me."},
        {39, "", "[" + n39 + "] Double LEFT Click me."},
        {45, "", ("[" + n45 + "] Double LEFT Click me.").left(63)},
        {14, "ALARM @ Jan, 05 at 09:00", "[" + n14 + "..]ALARM @ Jan, 05 at 09:00"},
        {45, "ALARM @ Jan, 05 at 09:00", "[" + QString(15, 'n') + "..]ALARM @ Jan, 05 at 09:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tip.toStdString());
        setName(QString(c.nameLength, 'n'));
        // With the old icon still there the add would be refused and the previous case's tip would
        // remain.
        frame().subRemoveTrayIcon();
        frame().subMinimizeToTray(false, c.message);
        EXPECT_EQ(env->tray.tip(), c.tip);
        EXPECT_LE(env->tray.tip().size(), 63);
    }
    EXPECT_EQ(QString("[" + n39 + "] Double LEFT Click me.").size(), 63);
}

TEST_F(TrayTest, AddIsRefusedWhileTheIconIsPresentSoTheAlarmTipSurvives) {
    frame().subRemoveTrayIcon();
    frame().subMinimizeToTray(false, "ALARM @ Jan, 05 at 09:00");
    // Hides the frame and tries to add the icon with the default tip; only the second part is
    // turned down.
    frame().mnuMinimizeToTrayNow_Click();
    EXPECT_EQ(env->tray.tip(), "[Alarm Clock..]ALARM @ Jan, 05 at 09:00");
    EXPECT_FALSE(frame().visible());
    EXPECT_EQ(lngWindowState, 1);
}

TEST_F(TrayTest, TripRestoreNowAndMinimise) {
    commitRow(0, "Jan 05, 2012", "09:00");
    tickAt("2012-01-05 09:00:00");
    EXPECT_EQ(env->tray.tip(), "[Alarm Clock..]ALARM @ Jan, 05 at 09:00");

    frame().mnuMinimizeToTrayNow_Click();  // hidden, the alarm tip stays
    EXPECT_FALSE(frame().visible());
    env->tray.onShellMessage(515);  // double click on the icon
    EXPECT_TRUE(frame().visible());
    // Window states are numbers: 0 normal, 1 minimised, 2 maximised.
    EXPECT_EQ(frame().windowState(), 0);
    EXPECT_EQ(lngWindowState, 0);
    EXPECT_EQ(env->tray.tip(), "[Alarm Clock..]ALARM @ Jan, 05 at 09:00");

    frame().setWindowState(1);  // minimise, box ticked: into the icon with the default tip
    EXPECT_FALSE(frame().visible());
    // Unlike the menu item above, minimising replaces the alarm tip with the default one.
    EXPECT_EQ(env->tray.tip(), "[Alarm Clock] Double LEFT Click me.");
    EXPECT_EQ(lngWindowState, 1);

    env->tray.onShellMessage(515);
    board().chkMinimizeToTray->setValue(0);
    frame().setWindowState(1);  // box unticked: stays minimised on the task bar
    EXPECT_TRUE(frame().visible());
    // lngWindowState is 1 for a frame on the task bar as well as for a hidden one, so it does not
    // tell the two apart.
    EXPECT_EQ(lngWindowState, 1);

    // The frame is still minimised here, so a message that wrongly restored it would show in the
    // state.
    for (int other : {512, 513, 514, 517}) env->tray.onShellMessage(other);
    EXPECT_EQ(frame().windowState(), 1);
}

TEST_F(TrayTest, TheNameItemBringsBackAHiddenFrameWithTheBoardAloneMaximised) {
    mnuAbout_Click();           // over the maximised board
    frame().setWindowState(1);  // box ticked: into the icon
    ASSERT_FALSE(frame().visible());
    // Triggers the menu action itself, so its connection to the frame is tested too.
    frame().mnuChimewick->trigger();
    EXPECT_TRUE(frame().visible());
    EXPECT_EQ(frame().windowState(), 0);
    EXPECT_FALSE(frmAbout.isLoaded()) << "the side windows close";
    EXPECT_EQ(board().windowState(), 2);
    EXPECT_TRUE(booCheckAlarms);
}

TEST_F(TrayTest, RightButtonOpensTheProgramMenu) {
    env->tray.onShellMessage(516);
    EXPECT_TRUE(frame().mnuProgram->isVisible());
    // Closes the popup so that it is not still open when the program is torn down.
    frame().mnuProgram->hide();
}

TEST_F(TrayTest, WithoutANotificationAreaTheFrameIsNeverHidden) {
    env->tray.hasArea = false;
    frame().mnuMinimizeToTrayNow_Click();  // to the task bar instead
    EXPECT_TRUE(frame().visible());
    EXPECT_EQ(frame().windowState(), 1);
    EXPECT_EQ(lngWindowState, 1);
    // Back to normal first, so that the next line is a real change of state. This takes the
    // minimise route, where the block above took the menu item.
    frame().setWindowState(0);
    frame().setWindowState(1);
    EXPECT_TRUE(frame().visible());
    EXPECT_EQ(frame().windowState(), 1);
}

TEST_F(TrayTest, ChangingTheNameStoresItTrimmedAndShowsItEverywhere) {
    // Answers for the input box, used up in order; once none is left, the next call counts as
    // Cancel.
    env->dialogs.inputs = {"  Morning Bell  "};
    frame().mnuChangeProgramName_Click();
    ASSERT_EQ(env->dialogs.inputCalls.size(), 1u);
    EXPECT_EQ(env->dialogs.inputCalls[0].prompt, "TYPE THE NAME OF YOUR PROGRAM:");
    EXPECT_EQ(env->dialogs.inputCalls[0].title, "MODIFY PROGRAM NAME");
    EXPECT_EQ(env->dialogs.inputCalls[0].defaultText, "Alarm Clock");
    EXPECT_EQ(frame().caption(), "Morning Bell");
    EXPECT_EQ(frame().mnuChimewick->text(), "Morning Bell");
    EXPECT_EQ(env->tray.tip(), "[Morning Bell] Double LEFT Click me.");

    frame().mnuChangeProgramName_Click();  // Cancel
    ASSERT_EQ(env->dialogs.inputCalls.size(), 2u);
    EXPECT_EQ(env->dialogs.inputCalls[1].defaultText, "Morning Bell") << "the current name is offered";
    EXPECT_EQ(frame().caption(), "Morning Bell");
}

TEST_F(TrayTest, TooLongNameIsRefusedAndTheTitleOfferedAgain) {
    // One character over the limit and exactly on it, to pin the boundary at 50.
    const QString long51(51, 'x'), ok50(50, 'y');
    env->dialogs.inputs = {long51, ok50};
    frame().mnuChangeProgramName_Click();
    ASSERT_EQ(env->dialogs.shown.size(), 1u);
    EXPECT_EQ(env->dialogs.shown[0].box.title, "OOPS! YOUR PROGRAM NAME IS TOO LONG, Please Try Again...");
    EXPECT_EQ(
        env->dialogs.shown[0].box.text,
        "Your program name can only be 50 characters long, here is where it will truncate:\r\n" + long51.left(50));
    EXPECT_EQ(env->dialogs.shown[0].box.icon, platform::Icon::Critical);
    ASSERT_EQ(env->dialogs.inputCalls.size(), 2u);
    // The second prompt offers the stored name again, not the text that was just refused.
    EXPECT_EQ(env->dialogs.inputCalls[1].defaultText, "Alarm Clock");
    EXPECT_EQ(frame().caption(), ok50);
}

TEST_F(TrayTest, CancelStoresNothingAndAFailedStoreKeepsTheOldName) {
    frame().mnuChangeProgramName_Click();  // Cancel
    EXPECT_EQ(frame().caption(), "Alarm Clock");
    // Makes the database itself reject every update of the settings table, so the real error path
    // runs.
    env->sql("CREATE TRIGGER no_rename BEFORE UPDATE ON tblprogramsetting BEGIN SELECT RAISE(ABORT, 'no'); END;");
    env->dialogs.inputs = {"<b>New</b>"};
    frame().mnuChangeProgramName_Click();
    // Exactly one box also shows that the Cancel before it raised none.
    ASSERT_EQ(env->dialogs.shown.size(), 1u);
    EXPECT_EQ(env->dialogs.shown[0].box.text.section('\n', 0, 0), "subChimewickCaptionModify");
    EXPECT_EQ(frame().caption(), "Alarm Clock");
    EXPECT_EQ(env->tray.tip(), "[Alarm Clock] Double LEFT Click me.");
}

TEST_F(TrayTest, NameLikeMarkupIsStoredAndShownAsTyped) {
    env->dialogs.inputs = {"<b>Wake</b> & 'go'"};
    frame().mnuChangeProgramName_Click();
    EXPECT_EQ(frame().caption(), "<b>Wake</b> & 'go'");
    EXPECT_EQ(frame().mnuChimewick->text(), "<b>Wake</b> && 'go'");  // "&" is no shortcut marker
    EXPECT_EQ(env->tray.tip(), "[<b>Wake</b> & 'go'] Double LEFT Click me.");
}

// What a tooltip shows: Qt renders a text that looks like markup as rich text.
QString shownTip(const QString& tip) {
    // Plain text comes back as it is. Rich text loses its tags and has its entities decoded, so a
    // raw "<b>Wake</b>" would return as "Wake"; a tip survives only if it was escaped before it
    // reached Qt.
    if (!Qt::mightBeRichText(tip)) return tip;
    QTextDocument doc;
    doc.setHtml(tip);
    return doc.toPlainText();
}

TEST_F(TrayTest, NamesShowAsTheyStandInTheTitleAndTheRealTrayTip) {
    // Each name holds something Qt treats specially: "&" marks a menu shortcut, "[*]" in a window
    // title is the place for the modified mark, and tags or entities can switch a tooltip to rich
    // text.
    const QString names[] = {"Wake & Go", "Bell [*] Two", "[*][*]", "<b>Wake</b> & 'go'", "a &amp; b"};
    platform::QtTray real;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        env->dialogs.inputs = {name};
        frame().mnuChangeProgramName_Click();
        EXPECT_EQ(frame().caption(), name);
        // A widget has no window handle until its native window exists, and the next line
        // dereferences it.
        ASSERT_NE(frame().window()->windowHandle(), nullptr);
        // The native title is read because it is the text after Qt has dealt with "[*]"; the
        // widget's own title would still hold any escaping.
        EXPECT_EQ(frame().window()->windowHandle()->title(), name);

        const QString tip = env->tray.tip();
        EXPECT_EQ(tip, "[" + name + "] Double LEFT Click me.");
        // Makes room for the next add. On the first pass there is no icon yet, and the result is
        // ignored.
        real.remove();
        ASSERT_TRUE(real.add(tip));
        // tip() gives the text as it was passed in, while the icon's tooltip may hold an escaped
        // form and is compared as it would be displayed.
        EXPECT_EQ(real.tip(), tip);
        EXPECT_EQ(shownTip(real.icon().toolTip()), tip);
    }
}

TEST_F(TrayTest, EmptySettingsTableGetsARowFromTheFirstName) {
    env->sql("DELETE FROM tblprogramsetting;");
    frame().subChimewickCaption();
    // With no row to read, the caption falls back to this text, while the prompt below offers a
    // different default.
    EXPECT_EQ(frame().caption(), "Tockmere");
    env->dialogs.inputs = {"First"};
    frame().mnuChangeProgramName_Click();
    EXPECT_EQ(env->dialogs.inputCalls[0].defaultText, "Alarm Clock");
    EXPECT_EQ(frame().caption(), "First");
}

// The program on Qt's own tray icon. The offscreen platform has no
// notification area, so the icon's activations are raised on it directly.
class RealTrayTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // Must come before start(), so that the program sets up its icon on this tray. The
        // services keep only a pointer; the tray belongs to the fixture.
        platform::services().tray = &tray;
        start();
    }
    platform::QtTray tray;
};

TEST_F(RealTrayTest, TheIconCarriesTheProgramMenuAndADoubleClickRestores) {
    EXPECT_EQ(tray.icon().contextMenu(), frame().mnuProgram);
    struct Case {
        QSystemTrayIcon::ActivationReason reason;
        bool restores;
    };
    // A single click, reported as Trigger, restores just as a double click does.
    const Case cases[] = {
        {QSystemTrayIcon::DoubleClick, true},  {QSystemTrayIcon::Trigger, true},  {QSystemTrayIcon::Context, false},
        {QSystemTrayIcon::MiddleClick, false}, {QSystemTrayIcon::Unknown, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.reason));
        // Minimised anew on each pass, so the state afterwards depends on this reason alone.
        frame().setWindowState(1);
        ASSERT_EQ(frame().windowState(), 1);
        emit tray.icon().activated(c.reason);
        EXPECT_EQ(frame().windowState(), c.restores ? 0 : 1);
        if (c.restores) {
            EXPECT_TRUE(frame().visible());
        }
        EXPECT_FALSE(frame().mnuProgram->isVisible()) << "the icon opens its menu itself";
    }
}

TEST_F(RealTrayTest, AddIsRefusedWhileTheIconIsPresentSoTheAlarmTipSurvives) {
    // The start has already put an icon up; without removing it the alarm tip would be refused.
    frame().subRemoveTrayIcon();
    ASSERT_FALSE(tray.present());
    frame().subMinimizeToTray(false, "ALARM @ Jan, 05 at 09:00");
    frame().mnuMinimizeToTrayNow_Click();
    EXPECT_TRUE(tray.present());
    EXPECT_EQ(tray.tip(), "[Alarm Clock..]ALARM @ Jan, 05 at 09:00");
    EXPECT_EQ(shownTip(tray.icon().toolTip()), "[Alarm Clock..]ALARM @ Jan, 05 at 09:00");
    // add reports the refusal by returning false and leaves the icon in place, so the first remove
    // below succeeds and the second finds nothing.
    EXPECT_FALSE(tray.add("other"));
    EXPECT_TRUE(tray.remove());
    EXPECT_FALSE(tray.remove()) << "no icon to delete";
}

}  // namespace
