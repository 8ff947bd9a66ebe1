// Start-up and shut-down of the whole program, in-process on the fakes.

#include <sys/stat.h>

#include <QDir>
#include <QFile>

#include "mainwindow/frmabout.h"
#include "platform/controls.h"
#include "platform/database.h"
#include "platform/forms.h"
#include "store/modvariables.h"
#include "tests/support/program.h"

using namespace testing_support;
using platform::Buttons;

namespace {

// Tests arrange the folder, the database and the fakes first and only then call startEnds, because
// start-up looks at them at that moment. Afterwards they read the recorded message boxes, the
// forms and the global settings.
class StartupTest : public ProgramTest {
protected:
    // Starts and reports whether the process was ended.
    bool startEnds() {
        // True means start-up ended the process; false means it ran through and the board and
        // frame can be examined.
        return endsProgram([this] { start(); });
    }
    // Gives each message box as text and title in the order shown, so comparing the whole list
    // also catches an extra, missing or swapped box.
    std::vector<std::pair<QString, QString>> boxes() {
        std::vector<std::pair<QString, QString>> v;
        for (const auto& s : env->dialogs.shown) v.emplace_back(s.box.text, s.box.title);
        return v;
    }
};

TEST_F(StartupTest, MissingDatabaseShowsTwoBoxesAndEndsWithoutCreatingIt) {
    // The fixture has already made a database, so it has to go before the start.
    QFile::remove(env->dbPath());
    withAlarmWav = false;  // only the database messages appear
    EXPECT_TRUE(startEnds());
    const QString db = env->folder() + "/chimewick.mdb";
    const std::vector<std::pair<QString, QString>> want = {
        {"Missing the file:\r\n" + db, "ERROR! DATABASE FILE NOT FOUND"},
        {"The program cannot continue without the database.", "ERROR! DATABASE FILE NOT FOUND"}};
    EXPECT_EQ(boxes(), want);
    EXPECT_EQ(env->dialogs.shown[0].box.buttons, Buttons::OkCancel);
    // A start that opened the path in a creating mode would leave a new file here.
    EXPECT_FALSE(QFile::exists(db));
    EXPECT_FALSE(env->tray.present());
}

// Both kinds exist under the right name, so a bare existence check would accept them, and opening
// a pipe for reading can block until a writer comes. Start-up has to ask for a regular file.
TEST_F(StartupTest, DatabaseThatIsAFolderOrAPipeCountsAsMissing) {
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind);
        QFile::remove(env->dbPath());
        // The second pass finds the folder of the first, which QFile::remove does not delete; on
        // the first pass there is no folder and the call does nothing.
        QDir(env->folder()).rmdir("chimewick.mdb");
        if (kind == 0)
            ASSERT_TRUE(QDir(env->folder()).mkdir("chimewick.mdb"));
        else
            ASSERT_EQ(::mkfifo(env->dbPath().toUtf8().constData(), 0600), 0);
        // Without this the second pass would look at the first pass's box at index 0.
        env->dialogs.shown.clear();
        EXPECT_TRUE(startEnds());
        ASSERT_FALSE(env->dialogs.shown.empty());
        EXPECT_EQ(env->dialogs.shown[0].box.title, "ERROR! DATABASE FILE NOT FOUND");
        // Each pass needs a start from nothing, so forms left by this one must not carry over.
        platform::destroyAllForms();
        QFile::remove(env->dbPath());
    }
}

// The file exists and is a regular one, so the missing-file check lets it through and the failure
// comes only when it is used as a database.
TEST_F(StartupTest, DatabaseOfRandomBytesEndsThroughTheDatabaseMessages) {
    QFile::remove(env->dbPath());
    env->writeFile("chimewick.mdb", QByteArray(4096, '\x5a'));
    EXPECT_TRUE(startEnds());
    ASSERT_EQ(env->dialogs.shown.size(), 2u);
    // This message breaks its lines with \n alone: a \r would stay at the end of a piece and fail
    // the exact comparisons below.
    const QStringList lines = env->dialogs.shown[0].box.text.split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "MyDB ERROR,");
    EXPECT_EQ(lines[1], "FILE PATH:");
    EXPECT_EQ(lines[2], env->dbPath());
    EXPECT_TRUE(lines[3].startsWith("Error #"));
    EXPECT_EQ(env->dialogs.shown[0].box.title, "");
    EXPECT_EQ(env->dialogs.shown[1].box.text, "The application will now close safely, contact your developer.");
    EXPECT_EQ(env->dialogs.shown[1].box.icon, platform::Icon::Information);
    EXPECT_FALSE(env->tray.present());
}

TEST_F(StartupTest, MissingSoundWarnsTwiceAndGoesOn) {
    withAlarmWav = false;
    // Unlike a missing database, a missing sound is no reason to end: both boxes are shown and the
    // board still loads.
    EXPECT_FALSE(startEnds());
    const QString wav = env->folder() + "/alarm.wav";
    const std::vector<std::pair<QString, QString>> want = {
        {"Missing the file:\r\n" + wav, "DEFAULT WAV FILE NOT FOUND"},
        {"The program CAN continue without:\r\n" + wav, "ABLE TO CONTINUE..."}};
    EXPECT_EQ(boxes(), want);
    EXPECT_TRUE(frmChimewick.isLoaded());
}

TEST_F(StartupTest, SecondInstanceIsRefusedWithTheStoredName) {
    // The name is changed before the start, so finding it in the refusal proves that the settings
    // are read before the program gives up.
    env->sql("UPDATE tblprogramsetting SET strprogramname = 'Bedside';");
    env->process.otherInstanceRunning = true;
    EXPECT_TRUE(startEnds());
    ASSERT_EQ(env->dialogs.shown.size(), 1u);
    EXPECT_EQ(env->dialogs.shown[0].box.title, "CLICK TO END,");
    EXPECT_EQ(env->dialogs.shown[0].box.text,
              "The application,\r\nBedside is already activated and running.\r\nYou may find it on your task bar or "
              "to the bottom right within your task tray icons.");
    EXPECT_FALSE(env->tray.present());
    EXPECT_FALSE(frmChimewick.isLoaded());
}

TEST_F(StartupTest, StoredSettingsOffOddSchemeAndNameAreInForceAfterStart) {
    // Yes/no columns hold -1 for on and 0 for off, while the check boxes show 1 and 0: booTimeRow
    // = -1 must arrive as chkTimeRow 1. The values are chosen to differ from those of a normal
    // start where possible.
    env->sql(
        "UPDATE tblprogramsetting SET booSound = 0, booAlarmPopupForm = -1, booTimeRow = -1, "
        "booMinimizeToTray = 0, intColorPick = 5, booDonotAskAnyMore = -1, strprogramname = 'Bedside';");
    ASSERT_FALSE(startEnds());
    auto& b = board();
    auto& f = frame();
    EXPECT_EQ(b.chkSoundOnOff->value(), 0);
    EXPECT_EQ(b.chkSoundOnOff->text(), "Sound [off]");
    EXPECT_FALSE(booSoundOn);
    EXPECT_TRUE(f.mnuSoundOff->isChecked());
    EXPECT_FALSE(f.mnuSoundOn->isChecked());
    EXPECT_EQ(b.chkShow->value(), 1);
    EXPECT_EQ(b.chkShow->text(), "On Alarm Popup the Form [on]");
    EXPECT_EQ(b.chkTimeRow->value(), 1);
    EXPECT_FALSE(b.txtJumpDay->isHidden());
    EXPECT_EQ(b.chkMinimizeToTray->value(), 0);
    EXPECT_TRUE(f.mnuMinimizedToTrayOff->isChecked());
    EXPECT_TRUE(f.mnuDonotAskAnyMoreQuestions->isChecked());
    EXPECT_EQ(intColorPick, 5);
    EXPECT_TRUE(f.mnuColorRegular->isChecked());  // an odd scheme keeps the design tick
    EXPECT_EQ(f.caption(), "Bedside");
    EXPECT_EQ(f.mnuChimewick->text(), "Bedside");
    EXPECT_EQ(env->tray.tip(), "[Bedside] Double LEFT Click me.");
    EXPECT_FALSE(f.mnuAdminMode->menuAction()->isEnabled());
    EXPECT_TRUE(booCheckAlarms);
    EXPECT_EQ(b.windowState(), 2);
    EXPECT_TRUE(f.visible());
    // Sound stored off: start-up plays nothing.
    EXPECT_TRUE(env->sound.events.empty());
}

// These values come from the settings row the fixture stores. The name \"Alarm Clock\" and the
// count \"1\" differ from the fallbacks used when the table is empty, so a start that ignored the
// row would fail here.
TEST_F(StartupTest, NormalStartPlaysNothingAndShowsTheDefaults) {
    ASSERT_FALSE(startEnds());
    EXPECT_TRUE(env->dialogs.shown.empty());
    EXPECT_TRUE(env->sound.events.empty());
    EXPECT_TRUE(booSoundOn);
    EXPECT_EQ(frame().caption(), "Alarm Clock");
    EXPECT_EQ(board().txtSoundOffTimes->text(), "1");
    EXPECT_EQ(env->tray.tip(), "[Alarm Clock] Double LEFT Click me.");
    EXPECT_EQ(lngWindowState, 2);
}

TEST_F(StartupTest, EmptySettingsTableFallsBackToTheDefaults) {
    // The table stays but has no row, so the name, the switches and the count must come from the
    // program itself.
    env->sql("DELETE FROM tblprogramsetting;");
    ASSERT_FALSE(startEnds());
    EXPECT_EQ(frame().caption(), "Tockmere");
    EXPECT_EQ(board().chkSoundOnOff->value(), 1);
    EXPECT_EQ(board().chkMinimizeToTray->value(), 1);
    EXPECT_EQ(board().chkShow->value(), 0);
    EXPECT_EQ(board().txtSoundOffTimes->text(), "0");
    EXPECT_EQ(intColorPick, 0);
}

// Each test begins with the program running and no boxes recorded, so whatever is shown later
// belongs to the test's own steps or the exit.
class ShutdownTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test works on a
        // program that did not start.
        ASSERT_FALSE(startEnds());
        env->dialogs.shown.clear();
    }
    bool exitEnds() {
        return endsProgram([this] { frame().mnuExit_Click(); });
    }
    // Counts what is stored in the database file, not what the board holds, by stepping to the
    // end; an empty table gives 0.
    int records() {
        auto rs =
            platform::Database::open(env->dbPath())->openRecordset("tblchimewick", platform::RecordsetKind::Snapshot);
        int n = 0;
        for (; !rs->eof(); rs->moveNext()) ++n;
        return n;
    }
};

TEST_F(ShutdownTest, ClosesSideWindowsFirstTheBoardLastAndLoadsNothingAgain) {
    frmAbout().show();
    ASSERT_TRUE(frmAbout.isLoaded());
    EXPECT_TRUE(exitEnds());
    EXPECT_FALSE(frmAbout.isLoaded());
    EXPECT_FALSE(frmChimewick.isLoaded());
    // A closing form that touched one already unloaded could load it back, and the count would
    // then be above 1.
    ASSERT_EQ(platform::loadedForms().size(), 1u);  // the frame itself, ending the process
    EXPECT_EQ(platform::loadedForms()[0], mdiChimewick.peek());
    EXPECT_FALSE(env->tray.present());
    EXPECT_TRUE(env->dialogs.shown.empty());
}

TEST_F(ShutdownTest, ExitQuestionYesSavesNoDropsAndDismissingKeepsEverything) {
    struct Case {
        platform::Answer answer;
        bool ends;
        int records;
    };
    // The order matters: Cancel leaves the program running, so No goes on with the same one, and
    // only Yes needs a new start. One filled row gives 13 records on Yes, so rows left empty are
    // stored too.
    const Case cases[] = {
        {platform::Answer::Cancel, false, 0},  // Escape or the close box
        {platform::Answer::No, true, 0},
        {platform::Answer::Yes, true, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.answer));
        if (!frmChimewick.isLoaded()) {  // the case before ended the program: start it again
            closeProgram();
            // Emptied before the restart, so that the count afterwards comes from this case's save
            // alone.
            env->sql("DELETE FROM tblchimewick;");
            ASSERT_FALSE(startEnds());
        }
        // An unsaved change is what brings up the question; with none, the exit closes without
        // asking.
        commitRow(0, "Jan 05, 2012", "09:00");
        env->dialogs.shown.clear();
        env->dialogs.answers = {c.answer};
        EXPECT_EQ(exitEnds(), c.ends);
        ASSERT_EQ(env->dialogs.shown.size(), 1u);
        EXPECT_EQ(env->dialogs.shown[0].box.buttons, Buttons::YesNoCancel);
        EXPECT_EQ(env->dialogs.shown[0].box.title, "SAVE CHANGES BEFORE CLOSING?");
        EXPECT_EQ(records(), c.records);
        if (!c.ends) {
            EXPECT_TRUE(frmChimewick.isLoaded());
            // The change still counts as unsaved, which is why the next case is asked again.
            EXPECT_TRUE(booDataChanged);
            EXPECT_EQ(board().txtCWDate[0]->text(), "Jan 05, 2012");
            EXPECT_EQ(strCWTime[0], "09:00");
        }
    }
}

TEST_F(ShutdownTest, ExitSaveCommitsTheBoxStillBeingEdited) {
    // A menu choice takes no focus: the time box still holds what was typed.
    commitRow(0, "Jan 05, 2012", "09:00");
    // Setting the text alone leaves the row's committed time at 09:00. The exit must take over the
    // box as it stands, so the old time must not be saved.
    board().txtCWTime[0]->setText("12");
    board().txtCWTime[1]->setText("7 30");
    board().txtCWDate[1]->setText("jan 6 2012");
    board().txtCWTime[2]->setText("08:15");
    env->dialogs.answers = {platform::Answer::Yes};
    EXPECT_TRUE(exitEnds());
    // The two unusable times bring no message of their own: the save question is the only box.
    ASSERT_EQ(env->dialogs.shown.size(), 1u) << env->dialogs.texts().join(" | ").toStdString();
    // SQL promises no order without ORDER BY; sorted by id, the first three records are rows 0, 1
    // and 2.
    auto rs =
        platform::Database::open(env->dbPath())
            ->openRecordset("SELECT * FROM tblchimewick ORDER BY lngchimewickid", platform::RecordsetKind::Snapshot);
    ASSERT_FALSE(rs->eof());
    EXPECT_TRUE(rs->field("dtchimewickhhnn").isNull());  // "12" commits as no time
    EXPECT_EQ(rs->field("dtchimewickmmmddyyyy").text(), "2012-01-05");
    rs->moveNext();
    EXPECT_TRUE(rs->field("dtchimewickhhnn").isNull());  // "7 30" is four characters: no time
    EXPECT_EQ(rs->field("dtchimewickmmmddyyyy").text(), "2012-01-06");
    rs->moveNext();
    EXPECT_EQ(rs->field("dtchimewickhhnn").text(), "08:15:00");
    // Row 2 was given a time but no date, and its record is marked as repeating.
    EXPECT_TRUE(rs->field("booRepeat").boolValue());
}

TEST_F(ShutdownTest, AFailedSaveAtExitKeepsTheProgramOpen) {
    commitRow(0, "Jan 05, 2012", "09:00");
    // The trigger aborts every insert into this table, so the save fails after the user has
    // answered Yes. It is added once the program runs, leaving start-up untouched.
    env->sql("CREATE TRIGGER no_writes BEFORE INSERT ON tblchimewick BEGIN SELECT RAISE(ABORT, 'no'); END;");
    env->dialogs.answers = {platform::Answer::Yes};
    EXPECT_FALSE(exitEnds());
    EXPECT_TRUE(frmChimewick.isLoaded());
    // The flag must survive the failed save, or a later exit would drop the row without asking.
    EXPECT_TRUE(booDataChanged);
    EXPECT_EQ(records(), 0);
}

TEST_F(ShutdownTest, LimitedQuestionsCloseWithoutAsking) {
    commitRow(0, "Jan 05, 2012", "09:00");
    // Ticks the menu entry directly, the same one that a stored booDonotAskAnyMore of -1 ticks at
    // start-up. The row above is unsaved, so without the tick the exit would ask.
    frame().mnuDonotAskAnyMoreQuestions->setChecked(true);
    EXPECT_TRUE(exitEnds());
    EXPECT_TRUE(env->dialogs.shown.empty());
}

}  // namespace
