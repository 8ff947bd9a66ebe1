// The four setting boxes on the board and the frame's setting menus, checked
// against the settings row in the real database file: what each choice
// ticks, what it stores, and what a refused store shows; and the menu tree
// as designed.

#include <QFile>
#include <QMenuBar>
#include <QTest>

#include "mainwindow/frmabout.h"
#include "platform/controls.h"
#include "platform/database.h"
#include "store/modvariables.h"
#include "store/settings.h"
#include "tests/support/program.h"

using namespace testing_support;
using platform::CheckBox;

namespace {

// Each on/off setting is described once, as a group of member pointers, so one loop can drive its
// board box, its two menu items and their handlers. The fixture reads the settings table straight
// from the file, which separates what the program shows from what it stored. Clicking a box
// changes only the display and the running state, while choosing a menu item also writes the file.
// The later tests make that write fail, or put odd values in the table and call the start-up
// readers. On is -1 in the file but 1 in a box, so the two are compared separately.
struct Pair {
    const char* field;
    CheckBox* FrmChimewick::*box;
    QAction* MdiChimewick::*onItem;
    QAction* MdiChimewick::*offItem;
    void (MdiChimewick::*onHandler)();
    void (MdiChimewick::*offHandler)();
    const char *tickedCaption, *untickedCaption;
};

// Some tests pick entries by position: 0 is sound, 2 the time row and 3 the tray. Keep this order
// when adding a setting.
const Pair kPairs[] = {
    {"booSound", &FrmChimewick::chkSoundOnOff, &MdiChimewick::mnuSoundOn, &MdiChimewick::mnuSoundOff,
     &MdiChimewick::mnuSoundOn_Click, &MdiChimewick::mnuSoundOff_Click, "Sound [on]", "Sound [off]"},
    {"booAlarmPopupForm", &FrmChimewick::chkShow, &MdiChimewick::mnuPopupFormOn, &MdiChimewick::mnuPopupFormOff,
     &MdiChimewick::mnuPopupFormOn_Click, &MdiChimewick::mnuPopupFormOff_Click, "On Alarm Popup the Form [on]",
     "On Alarm Popup the Form [off]"},
    {"booTimeRow", &FrmChimewick::chkTimeRow, &MdiChimewick::mnuActivateTimeRow, &MdiChimewick::mnuDeactivateTimeRow,
     &MdiChimewick::mnuActivateTimeRow_Click, &MdiChimewick::mnuDeactivateTimeRow_Click, "Time Row [Activated]",
     "Time Row [Deactivated]"},
    {"booMinimizeToTray", &FrmChimewick::chkMinimizeToTray, &MdiChimewick::mnuMinimizedToTrayOn,
     &MdiChimewick::mnuMinimizedToTrayOff, &MdiChimewick::mnuMinimizedToTrayOn_Click,
     &MdiChimewick::mnuMinimizedToTrayOff_Click, "Minimize to Tray [Allowed]", "Minimize to Tray [Disabled]"},
};

class SettingsTest : public ProgramTest {
protected:
    // The base set-up has to come first because it provides the environment. Sounds made during
    // the start are dropped, so each test counts only its own.
    void SetUp() override {
        ProgramTest::SetUp();
        startActive();
        env->sound.events.clear();
    }
    // The field of every settings row, in key order.
    std::vector<long long> stored(const QString& field) {
        // The field name is joined into the statement because a column name cannot be bound as a
        // parameter. The result has one value per settings row, so a file with two rows gives two
        // values.
        auto rs = platform::Database::open(env->dbPath())
                      ->openRecordset("SELECT " + field + " FROM tblprogramsetting ORDER BY lngprogramsettingid;",
                                      platform::RecordsetKind::Snapshot);
        std::vector<long long> v;
        for (; !rs->eof(); rs->moveNext()) v.push_back(rs->field(field).longValue());
        return v;
    }
    // Blocks updates only, so reading the table still works. The word "refused" is what the error
    // box is later searched for.
    void refuseSettingUpdates() {
        env->sql("CREATE TRIGGER refuse BEFORE UPDATE ON tblprogramsetting BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    }
    // Checks the box's value, its caption and both menu items; exactly one of the two items may be
    // ticked.
    void expectPairShows(const Pair& p, bool on) {
        EXPECT_EQ((board().*p.box)->value(), on ? 1 : 0);
        EXPECT_EQ((board().*p.box)->text(), on ? p.tickedCaption : p.untickedCaption);
        EXPECT_EQ((frame().*p.onItem)->isChecked(), on);
        EXPECT_EQ((frame().*p.offItem)->isChecked(), !on);
    }
};

// ---- the board's boxes ---------------------------------------------------------

TEST_F(SettingsTest, ClickingABoxKeepsCaptionAndMenuPairInStepAndStoresNothing) {
    for (const Pair& p : kPairs) {
        SCOPED_TRACE(p.field);
        CheckBox* box = board().*p.box;
        const auto before = stored(p.field);
        // The first state is taken as found, so the test works for settings that start on and for
        // those that start off. The second click brings it back.
        const bool start = box->value() != 0;
        QTest::mouseClick(box, Qt::LeftButton);
        expectPairShows(p, !start);
        QTest::mouseClick(box, Qt::LeftButton);
        expectPairShows(p, start);
        // Two clicks have passed and the file is unchanged: a box does not store its setting, only
        // the menu handlers do.
        EXPECT_EQ(stored(p.field), before);
    }
}

TEST_F(SettingsTest, ABoxSetFromCodeRaisesItsClickOnlyWhenItsValueChanges) {
    for (const Pair& p : kPairs) {
        SCOPED_TRACE(p.field);
        CheckBox* box = board().*p.box;
        const int v = box->value();
        // A marker text: the click handler rewrites the caption, so "stale" survives only if no
        // click was raised.
        box->setText("stale");
        box->setValue(v);
        EXPECT_EQ(box->text(), "stale");
        // A real change of value does raise the click, which replaces the marker and moves the
        // menu ticks.
        box->setValue(v ? 0 : 1);
        expectPairShows(p, v == 0);
    }
}

TEST_F(SettingsTest, SoundBoxKeepsTheFlagAndATickTestPlaysTheSoundRow) {
    auto& b = board();
    // Sound starts on, so this click turns it off and must be silent.
    QTest::mouseClick(b.chkSoundOnOff, Qt::LeftButton);
    EXPECT_FALSE(booSoundOn);
    EXPECT_TRUE(env->sound.events.empty());
    QTest::mouseClick(b.chkSoundOnOff, Qt::LeftButton);
    EXPECT_TRUE(booSoundOn);
    // Ticking gives a beep first and then the file, in that order.
    ASSERT_EQ(env->sound.events.size(), 2u);
    EXPECT_TRUE(env->sound.events[0].beep);
    EXPECT_EQ(env->sound.events[1].path, env->folder() + "/alarm.wav");  // row 0 has no path of its own
    EXPECT_EQ(platform::toolTipText(b.chkSoundOnOff), "Played: " + env->folder() + "/alarm.wav");

    // A row's sound button makes its row the one the tick plays.
    env->writeFile("five.wav", QByteArray("RIFF"));
    // Index 4 is the fifth row; its own path takes the place of the default alarm.wav.
    b.txtWAVEFileNamePath[4]->setText(env->folder() + "/five.wav");
    b.cmdSoundRow_Click(4);
    // Unticks the box so that the next click is a tick. The events are cleared in between, leaving
    // just that tick's sounds.
    QTest::mouseClick(b.chkSoundOnOff, Qt::LeftButton);
    env->sound.events.clear();
    QTest::mouseClick(b.chkSoundOnOff, Qt::LeftButton);
    ASSERT_EQ(env->sound.plays(), 1);
    EXPECT_EQ(env->sound.events.back().path, env->folder() + "/five.wav");
}

TEST_F(SettingsTest, TickingSoundWithTheFileMissingEndsWithSoundOff) {
    auto& b = board();
    // Unticked from code first, so that the mouse click below is a tick and tries to play.
    b.chkSoundOnOff->setValue(0);
    ASSERT_TRUE(QFile::remove(env->folder() + "/alarm.wav"));
    QTest::mouseClick(b.chkSoundOnOff, Qt::LeftButton);
    // The tick cannot find its file, so the box, its caption, the menu pair and the flag all
    // return to off. The reason goes into the tooltip, not into a dialog.
    expectPairShows(kPairs[0], false);
    EXPECT_FALSE(booSoundOn);
    EXPECT_EQ(platform::toolTipText(b.chkSoundOnOff), "File Not Found: " + env->folder() + "/alarm.wav");
    EXPECT_TRUE(env->dialogs.shown.empty());
}

TEST_F(SettingsTest, TimeRowBoxShowsOrHidesTheOffsetsAndResetsThem) {
    auto& b = board();
    // The time row starts off, so 1, 0, 1 changes the value each time; setting an equal value
    // would raise no click and reset nothing.
    for (int value : {1, 0, 1}) {
        SCOPED_TRACE(value);
        for (platform::TextBox* box : {b.txtJumpDay, b.txtJumpHour, b.txtJumpMinutes}) {
            // Text and colour are both spoiled before each change, so the reset has to happen on
            // hiding as well as on showing.
            box->setText("5");
            platform::setBackColor(box, 0x80FF);
        }
        b.chkTimeRow->setValue(value);
        for (platform::TextBox* box : {b.txtJumpDay, b.txtJumpHour, b.txtJumpMinutes}) {
            EXPECT_EQ(box->isHidden(), value == 0);
            EXPECT_EQ(box->text(), "0");
            EXPECT_EQ(platform::backColor(box), 0xFFFFFF);
        }
    }
}

// ---- the setting menus ----------------------------------------------------------

// The menu tree in screen order, one line an item: its level in dashes, its
// caption, and what differs from a plain item.
QStringList menuTree(const QList<QAction*>& actions, int level = 0) {
    QStringList lines;
    for (QAction* a : actions) {
        // A top-level item gets no dash, its children "- " and theirs "-- ".
        QString line = QString(level, '-') + (level ? " " : "") + (a->isSeparator() ? "<separator>" : a->text());
        if (a->isChecked()) line += " [ticked]";
        if (!a->isEnabled()) line += " [off]";
        if (!a->isVisible()) line += " [hidden]";
        if (!a->shortcut().isEmpty()) line += " [" + a->shortcut().toString() + "]";
        lines << line;
        // The walk goes into a submenu even when its parent is off, which is how "Tables" appears
        // under the disabled administration menu.
        if (a->menu()) lines << menuTree(a->menu()->actions(), level + 1);
    }
    return lines;
}

// Uses a bare environment instead of the fixture, whose start would apply the stored settings to
// the menus.
TEST(MenuTree, TheFrameAsDesigned) {
    TestEnv env;
    MdiChimewick design;  // not loaded: no start-up has changed a tick or a caption
    const QStringList expected = {
        "Program",
        "- Alarm Clock",
        "- Cancel Menu Selection",
        "- Exit",
        "Utilities",
        "- Sound",
        "-- Sound On [ticked]",
        "-- Sound Off",
        "- On Alarm Popup Form",
        "-- Popup Form On",
        "-- Popup Form Off [ticked]",
        "- Time Row",
        "-- Activate Time Row",
        "-- Deactivate Time Row [ticked]",
        "- Minimize To Tray",
        "-- Minimize To Tray Allowed [ticked]",
        "-- Minimized To Tray Disabled",
        "-- Minimize To Tray Now",
        "- Change Program Name",
        "- Limit Application Questions Asked",
        "- Colors",
        "-- Regular [ticked]",
        "-- Matrix",
        "-- Custom",
        "-- Modify Custom Colors",
        "Help",
        "- About",
        "- Legend",
        "Administration Mode [off]",
        "- Tables",
    };
    // Both lists are joined into one text, so a failure shows the trees line by line.
    EXPECT_EQ(menuTree(design.window()->menuBar()->actions()).join('\n').toStdString(),
              expected.join('\n').toStdString());
}

TEST_F(SettingsTest, EachSettingItemTicksItsPairSetsTheBoxAndStoresEveryRow) {
    // A second settings row shows that the handlers update every row, not just the first.
    env->sql("INSERT INTO tblprogramsetting (strprogramname) VALUES ('second');");
    for (const Pair& p : kPairs) {
        for (bool on : {false, true, true}) {  // the last choice repeats a ticked item
            SCOPED_TRACE(std::string(p.field) + (on ? " on" : " off"));
            // The file is set to the opposite value first, for example 0 before choosing on.
            // Without this the repeated choice would pass even if the handler skipped its store.
            env->sql(QStringLiteral("UPDATE tblprogramsetting SET %1 = %2;").arg(p.field).arg(on ? 0 : -1));
            (frame().*(on ? p.onHandler : p.offHandler))();
            expectPairShows(p, on);
            // Two rows are expected, both -1 for on or both 0 for off.
            EXPECT_EQ(stored(p.field), std::vector<long long>(2, on ? -1 : 0));
        }
    }
    EXPECT_TRUE(env->dialogs.shown.empty());
}

TEST_F(SettingsTest, SoundOnTestPlaysBeforeItStoresAndARepeatPlaysNothing) {
    frame().mnuSoundOff_Click();
    std::vector<long long> duringPlay;
    // Runs while the sound is playing and reads the file at that moment. It must still say 0,
    // which proves that the store comes after the test play.
    env->sound.duringPlay = [&](const QString&) { duringPlay = stored("booSound"); };
    frame().mnuSoundOn_Click();
    EXPECT_EQ(env->sound.beeps(), 1);
    EXPECT_EQ(env->sound.plays(), 1);
    EXPECT_EQ(duringPlay, std::vector<long long>{0});
    EXPECT_EQ(stored("booSound"), std::vector<long long>{-1});
    frame().mnuSoundOn_Click();
    // Still one play in total: choosing an item that is already ticked makes no sound.
    EXPECT_EQ(env->sound.plays(), 1);
}

// The menu items reach the offset boxes too, not just the board's check box.
TEST_F(SettingsTest, TheTimeRowItemsShowAndHideTheOffsets) {
    frame().mnuActivateTimeRow_Click();
    EXPECT_FALSE(board().txtJumpHour->isHidden());
    frame().mnuDeactivateTimeRow_Click();
    EXPECT_TRUE(board().txtJumpHour->isHidden());
}

TEST_F(SettingsTest, LimitingQuestionsTogglesAndStoresEachChoice) {
    auto* item = frame().mnuDonotAskAnyMoreQuestions;
    // The item starts unticked and each call flips it, so the order of these values matters.
    for (bool expected : {true, false, true}) {
        SCOPED_TRACE(expected);
        frame().mnuDonotAskAnyMoreQuestions_Click();
        EXPECT_EQ(item->isChecked(), expected);
        EXPECT_EQ(stored("booDonotAskAnyMore"), std::vector<long long>{expected ? -1 : 0});
    }
}

TEST_F(SettingsTest, SchemeItemsCloseSideWindowsRepaintStoreAndSizeTheFrame) {
    struct Case {
        void (MdiChimewick::*handler)();
        int scheme;
        long background;
        bool aboutOpen;  // closing About sizes the frame too
    };
    // The custom colour is stored as text; its hexadecimal digits are the 0x123456 expected as the
    // background below.
    env->sql("UPDATE tblprogramsetting SET strCustomColours02 = '&H00123456&';");
    // The last two cases run without About, so there the sizing must come from the handler itself.
    // The fourth also repeats the scheme already in force, which must still repaint, store and
    // size.
    const Case cases[] = {{&MdiChimewick::mnuColorMatrix_Click, 1, 0x4000, true},
                          {&MdiChimewick::mnuColorCustom_Click, 2, 0x123456, true},
                          {&MdiChimewick::mnuColorRegular_Click, 0, 0xFFFFFF, true},
                          {&MdiChimewick::mnuColorRegular_Click, 0, 0xFFFFFF, false},
                          {&MdiChimewick::mnuColorMatrix_Click, 1, 0x4000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.scheme) + (c.aboutOpen ? " over About" : " alone"));
        if (c.aboutOpen) frmAbout().show();
        // The frame takes its standard size only in the normal state. The width of 9000 differs
        // from the expected 12060, so a handler that does no sizing is noticed.
        frame().setWindowState(0);
        frame().setWidthTwips(9000);
        // Cleared so that the handler has to turn alarm checking on again.
        booCheckAlarms = false;
        // The value 9 belongs to none of the schemes, so a match afterwards can only come from a
        // new store.
        env->sql("UPDATE tblprogramsetting SET intColorPick = 9;");
        (frame().*c.handler)();
        EXPECT_FALSE(frmAbout.isLoaded());
        EXPECT_EQ(frame().mnuColorRegular->isChecked(), c.scheme == 0);
        EXPECT_EQ(frame().mnuColorMatrix->isChecked(), c.scheme == 1);
        EXPECT_EQ(frame().mnuColorCustom->isChecked(), c.scheme == 2);
        EXPECT_EQ(intColorPick, c.scheme);
        EXPECT_EQ(stored("intColorPick"), std::vector<long long>{c.scheme});
        EXPECT_EQ(platform::backColor(board().widget()), c.background);
        EXPECT_EQ(frame().widthTwips(), 12060);
        EXPECT_TRUE(booCheckAlarms);
    }
}

TEST_F(SettingsTest, ARefusedStoreIsShownOnceAndTheChoiceHoldsForTheRun) {
    struct Item {
        const char* name;
        void (MdiChimewick::*handler)();
    };
// Builds the name and the pointer from one word, so the text expected in the error box cannot
// drift from the handler called.
#define ITEM(h) \
    { #h, &MdiChimewick::h }
    // The order decides the end state checked below: sound and tray end on, the time row off, the
    // question limit ticked and the scheme regular.
    const Item items[] = {
        ITEM(mnuSoundOff_Click),           ITEM(mnuSoundOn_Click),           ITEM(mnuPopupFormOn_Click),
        ITEM(mnuPopupFormOff_Click),       ITEM(mnuActivateTimeRow_Click),   ITEM(mnuDeactivateTimeRow_Click),
        ITEM(mnuMinimizedToTrayOff_Click), ITEM(mnuMinimizedToTrayOn_Click), ITEM(mnuDonotAskAnyMoreQuestions_Click),
        ITEM(mnuColorMatrix_Click),        ITEM(mnuColorCustom_Click),       ITEM(mnuColorRegular_Click),
    };
#undef ITEM
    refuseSettingUpdates();
    for (const auto& it : items) {
        SCOPED_TRACE(it.name);
        env->dialogs.shown.clear();
        // A refused store must not end the program; the assertion stops the test here if it does.
        ASSERT_FALSE(endsProgram([&] { (frame().*it.handler)(); })) << "the program ended";
        ASSERT_EQ(env->dialogs.shown.size(), 1u);
        const auto& box = env->dialogs.shown[0].box;
        const QStringList lines = box.text.split('\n');
        // The message has three lines: the handler's name, a non-zero error number and the
        // database's own text.
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[0], it.name);
        EXPECT_FALSE(lines[1].isEmpty());
        EXPECT_NE(lines[1].toInt(), 0);
        EXPECT_TRUE(lines[2].contains("refused"));
        EXPECT_EQ(box.title, "ERROR");
        EXPECT_EQ(box.buttons, platform::Buttons::Ok);
    }
    // Every choice is in force for the running program; the file kept the design values.
    expectPairShows(kPairs[0], true);
    // The time row was switched on and then off, so the running state follows the last choice even
    // though neither was stored.
    expectPairShows(kPairs[2], false);
    expectPairShows(kPairs[3], true);
    // The item is ticked while the file still says 0, the clearest sign that the choice lives only
    // in this run.
    EXPECT_TRUE(frame().mnuDonotAskAnyMoreQuestions->isChecked());
    EXPECT_EQ(intColorPick, 0);
    EXPECT_EQ(stored("booTimeRow"), std::vector<long long>{0});
    EXPECT_EQ(stored("booDonotAskAnyMore"), std::vector<long long>{0});
    EXPECT_EQ(stored("booAlarmPopupForm"), std::vector<long long>{0});
}

// ---- the start-up readers ---------------------------------------------------------

TEST_F(SettingsTest, SchemeReaderTakesTheFirstRowAndReadsOddValuesAsRegular) {
    struct Case {
        const char* fixture;
        int16_t scheme;
    };
    // Null, a word and an empty table all give scheme 0. With rows holding 1 and 2, the result is
    // 1 because the first row counts.
    const Case cases[] = {
        {"UPDATE tblprogramsetting SET intColorPick = 1;", 1},
        {"UPDATE tblprogramsetting SET intColorPick = 2;", 2},
        {"UPDATE tblprogramsetting SET intColorPick = NULL;", 0},
        {"UPDATE tblprogramsetting SET intColorPick = 'matrix';", 0},
        {"UPDATE tblprogramsetting SET intColorPick = 1; INSERT INTO tblprogramsetting (intColorPick) VALUES (2);", 1},
        {"DELETE FROM tblprogramsetting;", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        // Rebuilds the table with a single plain row, so no case inherits the rows or values of
        // the one before.
        env->sql("DELETE FROM tblprogramsetting; INSERT INTO tblprogramsetting (strprogramname) VALUES ('x');");
        env->sql(c.fixture);
        EXPECT_EQ(frame().intReturnColorPicked(), c.scheme);
    }
    EXPECT_TRUE(env->dialogs.shown.empty());
}

TEST_F(SettingsTest, QuestionReaderTicksForAnyNonZeroValue) {
    struct Case {
        const char* value;
        bool ticked;
    };
    const Case cases[] = {{"-1", true}, {"0", false}, {"NULL", false}, {"5", true}, {"-1", true}};
    auto* item = frame().mnuDonotAskAnyMoreQuestions;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Set to the opposite of the expected state, so a reader that does nothing fails in every
        // case.
        item->setChecked(!c.ticked);
        env->sql(QStringLiteral("UPDATE tblprogramsetting SET booDonotAskAnyMore = %1;").arg(c.value));
        frame().subSetDonotAskAnyMoreQuestions();
        EXPECT_EQ(item->isChecked(), c.ticked);
    }
    item->setChecked(true);
    env->sql("DELETE FROM tblprogramsetting;");
    frame().subSetDonotAskAnyMoreQuestions();
    // A table without rows unticks the item; a missing table, tested further down, leaves it
    // alone.
    EXPECT_FALSE(item->isChecked());
    EXPECT_TRUE(env->dialogs.shown.empty());
}

TEST_F(SettingsTest, OnOffSettingsStoredAsTextReadAlikeForEveryPairAndTheQuestion) {
    // Another tool may have written a flag as a word or as a number's text.
    struct Case {
        const char* value;
        bool on;
    };
    // Letter case and outer spaces do not matter, so ' True ' is on, and number text such as '-1'
    // reads like the number. An unknown word such as 'maybe' counts as off.
    const Case cases[] = {
        {"'TRUE'", true}, {"'true'", true}, {"' True '", true}, {"'Yes'", true},    {"'on'", true},
        {"'-1'", true},   {"-1", true},     {"1", true},        {"'FALSE'", false}, {"'false'", false},
        {"'No'", false},  {"'0'", false},   {"0", false},       {"NULL", false},    {"'maybe'", false},
    };
    auto* question = frame().mnuDonotAskAnyMoreQuestions;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        for (const Pair& p : kPairs) {
            (board().*p.box)->setValue(c.on ? 0 : 1);
            // The box was just set against the expected value, so the check passes only if the
            // start-up reader applies this stored one.
            env->sql(QStringLiteral("UPDATE tblprogramsetting SET %1 = %2;").arg(p.field, c.value));
        }
        question->setChecked(!c.on);
        env->sql(QStringLiteral("UPDATE tblprogramsetting SET booDonotAskAnyMore = %1;").arg(c.value));
        // Applies the four pairs from the file; the question setting has its own reader, called
        // next.
        subApplyMDIProgramSettings();
        frame().subSetDonotAskAnyMoreQuestions();
        for (const Pair& p : kPairs) {
            SCOPED_TRACE(p.field);
            expectPairShows(p, c.on);
        }
        EXPECT_EQ(question->isChecked(), c.on);
    }
    EXPECT_TRUE(env->dialogs.shown.empty());
}

TEST_F(SettingsTest, ReadersShowTheirErrorAndFallBack) {
    // Ticked beforehand, because an item already unticked could not show whether the failed read
    // had changed it.
    frame().mnuDonotAskAnyMoreQuestions->setChecked(true);
    env->sql("DROP TABLE tblprogramsetting;");
    // The scheme reader has to return something, so after its error it falls back to 0, the
    // regular scheme.
    EXPECT_EQ(frame().intReturnColorPicked(), 0);
    frame().subSetDonotAskAnyMoreQuestions();
    EXPECT_TRUE(frame().mnuDonotAskAnyMoreQuestions->isChecked());  // left as it was
    // One box per failed read, in the order of the calls, so each can be matched to its reader by
    // index.
    ASSERT_EQ(env->dialogs.shown.size(), 2u);
    EXPECT_EQ(env->dialogs.shown[0].box.text.section('\n', 0, 0), "intReturnColorPicked");
    EXPECT_EQ(env->dialogs.shown[1].box.text.section('\n', 0, 0), "subSetDonotAskAnyMoreQuestions");
    for (const auto& s : env->dialogs.shown) {
        EXPECT_EQ(s.box.title, "ERROR");
        EXPECT_EQ(s.box.buttons, platform::Buttons::Ok);
    }
}

}  // namespace
