// The alarm sound's repetition, driven by the timers on the test clock.

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "board/frmeditwavefilenamepath.h"
#include "platform/controls.h"
#include "platform/database.h"
#include "store/modvariables.h"
#include "tests/support/program.h"

using namespace testing_support;

namespace {

// Leaves the clock one second before nine with that moment already ticked, so a row set to 09:00
// is still ahead and comes due with the next second. Sounds from start-up are dropped, so the
// counts in the tests begin at zero.
class AlarmSoundTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        start();
        board().tmrChimewick_Timer();
        env->sound.events.clear();
        env->clock.set(at("2012-01-05 08:59:59"));
        board().tmrChimewick_Timer();
    }
    // Runs the timers up to the given moment (clock ticks included).
    void runUntil(const char* iso) {
        // The distance is measured from where the test clock stands now, so successive calls in a
        // test must name later and later moments. Work that the timers only queue is done by
        // processEvents before the caller checks anything.
        const qint64 ms = env->clock.now().msecsTo(at(iso));
        env->clock.advance(ms);
        QCoreApplication::processEvents();
    }
    // Opens the database anew, so it sees what was really stored and not what the board holds in
    // its box.
    int storedCount() {
        auto rs =
            platform::Database::open(env->dbPath())
                ->openRecordset("SELECT intSoundAlarmTimes FROM tblprogramsetting", platform::RecordsetKind::Snapshot);
        return int(rs->field("intSoundAlarmTimes").longValue());
    }
};

TEST_F(AlarmSoundTest, ThreePlaysFifteenSecondsApart) {
    board().txtSoundOffTimes->setText("3");
    commitRow(0, "Jan 05, 2012", "09:00");
    // toPlay is what remains after the play just made: a count of 3 leaves 2 at 09:00:00, 1 at
    // 09:00:15 and 0 at 09:00:30, when the button goes too. The last row lets another minute pass
    // to show that no fourth play follows.
    struct Moment {
        const char* at;
        int32_t toPlay;
        bool shown;
        const char* caption;
        int plays;
    } moments[] = {
        {"2012-01-05 09:00:00", 2, true, "click me to turn off the alarm", 1},
        {"2012-01-05 09:00:15", 1, true, "turn off? 1 alarms to play", 2},
        {"2012-01-05 09:00:30", 0, false, "click me to turn off the alarm", 3},
        {"2012-01-05 09:01:30", 0, false, "click me to turn off the alarm", 3},
    };
    for (const auto& m : moments) {
        SCOPED_TRACE(m.at);
        runUntil(m.at);
        EXPECT_EQ(lngAlarmsToPlay, m.toPlay);
        EXPECT_EQ(!board().cmdSnooze->isHidden(), m.shown);
        EXPECT_EQ(board().cmdSnooze->text(), m.caption);
        EXPECT_EQ(env->sound.plays(), m.plays);
        EXPECT_EQ(env->sound.beeps(), m.plays);  // every play follows a beep
    }
    EXPECT_FALSE(board().tmrAlarmSound->enabled());
    EXPECT_FALSE(board().tmrAlarmSoundFlash->enabled());
    for (const auto& e : env->sound.events) {
        if (!e.beep) {
            EXPECT_EQ(e.path, env->folder() + "/alarm.wav");
        }
    }
}

TEST_F(AlarmSoundTest, FlashAlternatesAndTurnOffResetsTheButton) {
    // A count above 1 is needed here: the repetition has to be still running for the button to
    // flash and for the click to have plays to cancel.
    board().txtSoundOffTimes->setText("5");
    commitRow(0, "Jan 05, 2012", "09:00");
    runUntil("2012-01-05 09:00:00");
    auto* b = board().cmdSnooze;
    ASSERT_TRUE(board().tmrAlarmSoundFlash->enabled());
    EXPECT_EQ(board().tmrAlarmSoundFlash->interval(), 300);
    for (int step = 1; step <= 4; ++step) {
        // Fired by hand, so the clock stays at 09:00:00 and no repeat play comes in between the
        // steps.
        board().tmrAlarmSoundFlash->fire();
        const bool struck = step % 2 == 1;
        EXPECT_EQ(b->strikethrough(), struck);
        EXPECT_EQ(platform::backColor(b), struck ? 0xC0C0FF : 0x8080FF);
    }
    // A fifth step leaves the button struck through, so the click has something to undo. The
    // colour is already 0xC0C0FF in that state and must simply stay so.
    board().tmrAlarmSoundFlash->fire();
    b->click();
    EXPECT_TRUE(b->isHidden());
    EXPECT_FALSE(b->strikethrough());
    EXPECT_EQ(platform::backColor(b), 0xC0C0FF);
    EXPECT_EQ(lngAlarmsToPlay, 0);
    const int plays = env->sound.plays();
    // Long enough for the four cancelled plays, which would have come every 15 seconds up to
    // 09:01:00.
    runUntil("2012-01-05 09:02:00");
    EXPECT_EQ(env->sound.plays(), plays);
}

TEST_F(AlarmSoundTest, TurnOffClickDuringAPlayStopsItAndEndsTheRepetition) {
    board().txtSoundOffTimes->setText("3");
    commitRow(0, "Jan 05, 2012", "09:00");
    env->sound.playMs = 10 * 60 * 1000;
    // The click comes three minutes into the ten-minute sound.
    auto click = env->clock.makeTimer([this] { board().cmdSnooze->click(); });
    click->start(60 * 1000, false);
    env->sound.duringPlay = [&](const QString&) {
        // Starting the timer again replaces the first minute's wait, so the click comes at
        // 09:03:00, counted from the start of the play, and not at 09:00:59.
        click->start(3 * 60 * 1000, false);
        env->sound.duringPlay = nullptr;
    };
    runUntil("2012-01-05 09:00:00");
    click->stop();
    ASSERT_EQ(env->sound.plays(), 1);
    // The beep comes before its play, so the last event is the play itself.
    const auto& play = env->sound.events.back();
    EXPECT_TRUE(play.stopped);
    EXPECT_EQ(play.ended, at("2012-01-05 09:03:00"));
    EXPECT_TRUE(board().cmdSnooze->isHidden());
    EXPECT_EQ(lngAlarmsToPlay, 0);
    // Two more plays were left of the three; half an hour gives them ample time to show up if the
    // click had not cancelled them.
    runUntil("2012-01-05 09:30:00");
    EXPECT_EQ(env->sound.plays(), 1);
    EXPECT_EQ(env->sound.overlapping, 0);
}

// Whatever the play count, a sound that plays can be stopped: the turn-off
// button stands during a single play and a repetition's last one, and the
// sound box switched off silences it too.
struct StopCase {
    const char* count;
    const char* stopAt;  // when the stop comes, during the last play
    bool byTheButton;    // else by switching the sound box off
};

// GoogleTest finds this by the type's namespace and prints a failing case in words instead of raw
// bytes.
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << "count " << c.count << ", stop at " << c.stopAt << (c.byTheButton ? " by the button" : " by the sound box");
}

class AlarmSoundStopTest : public AlarmSoundTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(AlarmSoundStopTest, EveryAlarmSoundCanBeStoppedWhileItPlays) {
    const StopCase& c = GetParam();
    board().txtSoundOffTimes->setText(c.count);
    commitRow(0, "Jan 05, 2012", "09:00");
    env->sound.playMs = 10 * 60 * 1000;
    // Only ever goes from true to false: it is checked at the start of each play and again when
    // the stop comes, so a single moment without the button fails the test.
    bool shownDuringPlay = true;
    auto stop = env->clock.makeTimer([&] {
        shownDuringPlay = shownDuringPlay && !board().cmdSnooze->isHidden();
        if (c.byTheButton)
            board().cmdSnooze->click();
        else
            board().chkSoundOnOff->setValue(0);
    });
    env->sound.duringPlay = [&](const QString&) {
        shownDuringPlay = shownDuringPlay && !board().cmdSnooze->isHidden();
        // Armed anew at the start of each play, always for the same moment. With count 2 the first
        // play at 09:00 sets 12 minutes but ends at 09:10, where the second play sets the
        // remaining 2, so the stop falls into the second play.
        stop->start(int(env->clock.now().msecsTo(at(c.stopAt))), false);
    };
    runUntil("2012-01-05 09:00:00");
    // From here on nothing may stop a sound but the stop already made, or the silence checked
    // below would prove nothing.
    stop->stop();
    // The hook refers to local variables of this test, while the sound service belongs to the
    // fixture and lives longer.
    env->sound.duringPlay = nullptr;
    EXPECT_TRUE(shownDuringPlay) << "no turn-off button while the sound played";
    ASSERT_FALSE(env->sound.events.empty());
    const auto& last = env->sound.events.back();
    EXPECT_TRUE(last.stopped);
    EXPECT_EQ(last.ended, at(c.stopAt));
    EXPECT_TRUE(board().cmdSnooze->isHidden());
    EXPECT_EQ(env->sound.overlapping, 0);
    const int plays = env->sound.plays();
    // Leaves time for a further ten-minute play to begin and be counted.
    runUntil("2012-01-05 09:40:00");
    EXPECT_EQ(env->sound.plays(), plays) << "a sound came after the stop";
}

INSTANTIATE_TEST_SUITE_P(Stops, AlarmSoundStopTest,
                         ::testing::Values(StopCase{"1", "2012-01-05 09:02:00", true},
                                           StopCase{"1", "2012-01-05 09:02:00", false},
                                           // the second play begins when the first ends, at 09:10
                                           StopCase{"2", "2012-01-05 09:12:00", true}),
                         [](const ::testing::TestParamInfo<StopCase>& i) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ, so the stop's time stays out of them: Count1ByTheButton,
                             // Count1ByTheSoundBox and Count2ByTheButton.
                             return std::string("Count") + i.param.count +
                                    (i.param.byTheButton ? "ByTheButton" : "ByTheSoundBox");
                         });

// A sound that plays for minutes: the clock goes on, and what falls due
// meanwhile sounds once it has ended, one sound after the other.
TEST_F(AlarmSoundTest, ARowDueDuringALongPlayRingsOnceRightAfterIt) {
    // The first play lasts from 09:00 to 09:10, so the second row, due at 09:06, falls in the
    // middle of it.
    env->sound.playMs = 10 * 60 * 1000;
    board().txtWAVEFileNamePath[1]->setText(env->folder() + "/second.wav");
    env->writeFile("second.wav", "RIFF");
    commitRow(0, "Jan 05, 2012", "09:00");
    commitRow(1, "Jan 05, 2012", "09:06");
    QString clockAtSecondPlay;
    env->sound.duringPlay = [&](const QString& path) {
        // Read as the second sound begins. The caption can show 09:10:00 only if the board's clock
        // kept ticking during the first play.
        if (path.endsWith("second.wav")) clockAtSecondPlay = board().txtCurrentDateTime->caption();
    };
    runUntil("2012-01-05 09:40:00");
    EXPECT_EQ(env->sound.overlapping, 0) << "a sound started while another played";
    ASSERT_EQ(env->sound.plays(), 2);
    ASSERT_EQ(env->sound.beeps(), 2);
    const auto& e = env->sound.events;
    // Two pairs of beep and play. The second beep has to wait as well: it comes at 09:10:00 and
    // not at 09:06, when its row fell due.
    ASSERT_EQ(e.size(), 4u);
    EXPECT_TRUE(e[0].beep);
    EXPECT_EQ(e[1].path, env->folder() + "/alarm.wav");
    EXPECT_EQ(e[1].at, at("2012-01-05 09:00:00"));
    EXPECT_EQ(e[1].ended, at("2012-01-05 09:10:00"));
    EXPECT_TRUE(e[2].beep);
    EXPECT_EQ(e[2].at, e[1].ended);
    EXPECT_EQ(e[3].path, env->folder() + "/second.wav");
    EXPECT_EQ(e[3].at, e[1].ended);
    // The second row tripped on time, while the first sound played.
    EXPECT_EQ(frame().mnuSoundOff->isChecked(), false);
    EXPECT_TRUE(env->tray.tip().contains("ALARM @ Jan, 05 at 09:06")) << env->tray.tip().toStdString();
    EXPECT_EQ(clockAtSecondPlay, "Jan 05, 2012 09:10:00") << "the clock stood still during the play";
    EXPECT_EQ(board().lblCountDownHours[1]->caption(), "done");
}

// A play that is not the board's own holds an alarm back in the same way.
TEST_F(AlarmSoundTest, ARowDueDuringTheEditorsTestPlayRingsRightAfterIt) {
    env->writeFile("test.wav", "RIFF");
    commitRow(0, "Jan 05, 2012", "09:03");
    board().cmdSoundRow_Click(1);
    auto& editor = frmEditWAVEFileNamePath();
    editor.txtEditWAVEFileNamePath->setText(env->folder() + "/test.wav");
    env->sound.playMs = 10 * 60 * 1000;
    // The test play runs from 08:59:59 to 09:09:59 and so covers the row's moment, 09:03. No beep
    // goes before it, which is why three events are expected below and not four.
    editor.cmdSoundTest_Click();
    env->sound.playMs = 0;
    runUntil("2012-01-05 09:20:00");
    EXPECT_EQ(env->sound.overlapping, 0);
    const auto& e = env->sound.events;
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].path, env->folder() + "/test.wav");
    EXPECT_EQ(e[0].ended, e[0].at.addSecs(600));
    EXPECT_TRUE(e[1].beep);
    EXPECT_EQ(e[2].path, env->folder() + "/alarm.wav");
    // A gap of up to a second is accepted here, unlike between two plays of the board, which must
    // follow at the same moment.
    EXPECT_LE(e[0].ended.msecsTo(e[2].at), 1000) << "the alarm did not ring right after the test play";
}

TEST_F(AlarmSoundTest, RepeatStepsDueDuringALongPlayComeAfterItOneByOne) {
    board().txtSoundOffTimes->setText("3");
    // The steps due at 09:00:15 and 09:00:30 both fall into the first play. The plays then run
    // without a gap from 09:00:00, 09:00:40 and 09:01:20, and the last ends at 09:02:00.
    env->sound.playMs = 40 * 1000;  // longer than two repeat intervals
    commitRow(0, "Jan 05, 2012", "09:00");
    runUntil("2012-01-05 09:05:00");
    EXPECT_EQ(env->sound.overlapping, 0);
    ASSERT_EQ(env->sound.plays(), 3);
    EXPECT_EQ(env->sound.beeps(), 3);
    QDateTime lastEnd;
    for (const auto& e : env->sound.events) {
        if (e.beep) continue;
        // Not valid before the first play, which has no earlier one to follow.
        if (lastEnd.isValid()) {
            EXPECT_EQ(e.at, lastEnd) << "a play did not follow the one before at once";
        }
        lastEnd = e.ended;
    }
    EXPECT_EQ(lastEnd, at("2012-01-05 09:02:00"));
    EXPECT_EQ(lngAlarmsToPlay, 0);
    EXPECT_TRUE(board().cmdSnooze->isHidden());
    EXPECT_FALSE(board().tmrAlarmSound->enabled());
}

TEST_F(AlarmSoundTest, SecondRowTrippingDuringARepetitionOnlyChangesTheSound) {
    board().txtSoundOffTimes->setText("10");
    board().txtWAVEFileNamePath[1]->setText(env->folder() + "/second.wav");
    env->writeFile("second.wav", "RIFF");
    commitRow(0, "Jan 05, 2012", "09:00");
    commitRow(1, "Jan 05, 2012", "09:01");
    // By now the plays of 09:00:00, :15, :30 and :45 are done, so 6 of the 10 remain; the step at
    // 09:01:00 must bring that to 5 and not back to 9.
    runUntil("2012-01-05 09:00:59");
    const int before = env->sound.plays();
    const int32_t toPlay = lngAlarmsToPlay;
    runUntil("2012-01-05 09:01:00");            // the trip and the fourth repeat step fall together
    EXPECT_EQ(env->sound.plays(), before + 1);  // the repeat's play only: the trip adds none
    EXPECT_EQ(lngAlarmsToPlay, toPlay - 1);     // and does not restart the count
    EXPECT_EQ(board().intSoundRow, 1);
    // The new file is checked one step later, since at 09:01:00 the trip and the repeat step share
    // the same moment.
    runUntil("2012-01-05 09:01:15");
    EXPECT_EQ(env->sound.events.back().path, env->folder() + "/second.wav");
}

TEST_F(AlarmSoundTest, MissingRowFilePlaysTheDefaultAndOnlyAMissingDefaultSwitchesSoundOff) {
    struct Case {
        const char* rowPath;
        bool defaultThere;
        const char* played;  // relative to the folder; "" for none
        const char* tip;     // "File Not Found: " or "Played: " and this path
        bool soundOn;
    };
    // The tooltip names the row's own file when that is missing, without its surrounding blanks,
    // even if the default played in its place. It names the default only when the row has no path
    // of its own. Sound goes off just in the two cases where nothing could be played.
    const Case cases[] = {
        {"  /no/such/file.wav ", true, "/alarm.wav", "File Not Found: /no/such/file.wav", true},
        {"/no/such/file.wav", false, "", "File Not Found: /no/such/file.wav", false},
        {"", false, "", "File Not Found: <folder>/alarm.wav", false},
        {"", true, "/alarm.wav", "Played: <folder>/alarm.wav", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rowPath) + (c.defaultThere ? " with the default" : " without the default"));
        // Each case starts from the same state: no row path, the default file there and the sound
        // on. The default is removed only after the sound is back on, because the case before may
        // have switched it off.
        board().txtWAVEFileNamePath[0]->setText("");
        env->writeFile("alarm.wav", "RIFF");
        board().chkSoundOnOff->setValue(1);
        if (!c.defaultThere) QFile::remove(env->folder() + "/alarm.wav");
        board().txtWAVEFileNamePath[0]->setText(c.rowPath);
        // Cleared after the set-up, so anything sounded by switching the box on does not count as
        // the row's play.
        env->sound.events.clear();
        env->dialogs.shown.clear();
        board().subPlayRowSound(0);
        // An empty string begins with its terminating zero, so the expected number of plays is 0
        // for those cases.
        EXPECT_EQ(env->sound.plays(), *c.played ? 1 : 0);
        if (*c.played) {
            EXPECT_EQ(env->sound.events.back().path, env->folder() + c.played);
        }
        EXPECT_EQ(board().chkSoundOnOff->value(), c.soundOn ? 1 : 0);
        EXPECT_EQ(board().chkSoundOnOff->text(), c.soundOn ? "Sound [on]" : "Sound [off]");
        EXPECT_EQ(booSoundOn, c.soundOn);
        EXPECT_EQ(frame().mnuSoundOff->isChecked(), !c.soundOn);
        // The test folder is known only at run time, so the table holds a placeholder for it.
        EXPECT_EQ(platform::toolTipText(board().chkSoundOnOff), QString(c.tip).replace("<folder>", env->folder()));
        EXPECT_TRUE(env->dialogs.shown.empty());
    }
}

TEST_F(AlarmSoundTest, AMissingRowFileDoesNotSilenceTheNextAlarm) {
    board().txtWAVEFileNamePath[0]->setText("/no/such/file.wav");
    commitRow(0, "Jan 05, 2012", "09:00");
    commitRow(1, "Jan 05, 2012", "09:01");
    runUntil("2012-01-05 09:01:30");
    // One beep and one play for each row: the default stood in for the first row's missing file,
    // and the sound was still on when the second row came due at 09:01.
    EXPECT_EQ(env->sound.beeps(), 2);
    EXPECT_EQ(env->sound.plays(), 2);
    EXPECT_TRUE(booSoundOn);
}

TEST_F(AlarmSoundTest, PlayedTooltipNamesTheFile) {
    commitRow(0, "Jan 05, 2012", "09:00");
    runUntil("2012-01-05 09:00:00");
    EXPECT_EQ(platform::toolTipText(board().chkSoundOnOff), "Played: " + env->folder() + "/alarm.wav");
}

TEST_F(AlarmSoundTest, HiddenFilesAndFoldersAreNotFound) {
    env->writeFile(".hidden.wav", "RIFF");
    // A folder whose name ends like a sound file: existing under that name must not be enough to
    // be played.
    QDir(env->folder()).mkdir("folder.wav");
    for (const char* name : {"/.hidden.wav", "/folder.wav"}) {
        SCOPED_TRACE(name);
        board().chkSoundOnOff->setValue(1);
        env->sound.events.clear();
        board().txtWAVEFileNamePath[0]->setText(env->folder() + name);
        board().subPlayRowSound(0);
        ASSERT_EQ(env->sound.plays(), 1);  // the default stands in
        EXPECT_EQ(env->sound.events.back().path, env->folder() + "/alarm.wav");
        EXPECT_EQ(platform::toolTipText(board().chkSoundOnOff), "File Not Found: " + env->folder() + name);
    }
}

TEST_F(AlarmSoundTest, PlayCountBoxIsNormalisedAndStored) {
    // Empty, non-numeric, zero and negative input all become 1, and leading zeros go. 32767 is the
    // largest value a signed 16-bit field can hold. The last case leaves 12 in the database, which
    // the check after the loop relies on.
    const std::pair<const char*, const char*> cases[] = {{"", "1"},    {"abc", "1"},       {"0", "1"},  {"-5", "1"},
                                                         {"007", "7"}, {"32767", "32767"}, {"12", "12"}};
    for (const auto& [typed, shown] : cases) {
        SCOPED_TRACE(typed);
        board().txtSoundOffTimes->setText(typed);
        board().txtSoundOffTimes_LostFocus();
        EXPECT_EQ(board().txtSoundOffTimes->text(), shown);
        EXPECT_EQ(storedCount(), QString(shown).toInt());
    }
    board().txtSoundOffTimes->setText("40000");  // does not fit the field: kept for this run only
    board().txtSoundOffTimes_LostFocus();
    EXPECT_EQ(board().txtSoundOffTimes->text(), "40000");
    // Still the 12 of the table's last case: the value that does not fit left the stored one
    // alone.
    EXPECT_EQ(storedCount(), 12);
}

TEST_F(AlarmSoundTest, StoredPlayCountIsLoadedAsStored) {
    env->sql("UPDATE tblprogramsetting SET intSoundAlarmTimes = 4;");
    board().subApplyChimewickFormProgramSettings();
    EXPECT_EQ(board().txtSoundOffTimes->text(), "4");
    env->sql("DELETE FROM tblprogramsetting;");
    board().subApplyChimewickFormProgramSettings();
    // Loading shows 0 without a settings row, instead of keeping the 4 from before. The rise to 1
    // seen in the test above belongs to leaving the box, not to loading.
    EXPECT_EQ(board().txtSoundOffTimes->text(), "0");
}

}  // namespace
