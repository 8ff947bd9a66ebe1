// The alarm engine on the real board: countdowns, colour bands, trips and
// their sound. The trip rule for late ticks and jumping clocks has its own
// file.

#include <QCoreApplication>

#include "board/engine.h"
#include "platform/controls.h"
#include "store/modvariables.h"
#include "tests/support/program.h"

using namespace testing_support;
using platform::backColor;

namespace {

// One line of the band table: seconds is the time left to the row's moment, negative once it has
// passed. Colours are &H00BBGGRR, so 0xFF is red and 0xFFFF yellow.
struct BandCase {
    long long seconds;
    int scheme;
    long dated;
    long daily;
};

TEST(EngineColours, BandTablesForEveryScheme) {
    // Scheme 2 takes its colours from these variables. A number of its own for each one shows a
    // wrong pick: 3600 s expects 5 and 480 s expects 4, so the variables do not follow the order
    // of the bands.
    lngCustomColours03 = 3;
    lngCustomColours04 = 4;
    lngCustomColours05 = 5;
    lngCustomColours06 = 6;
    lngCustomColours07 = 7;
    // The times sit on both sides of the band edges, and 3600 s and 480 s belong to the nearer
    // band. For a daily row zero is a band of its own, in scheme 0 0xFFFFFF at 0 and then 0xFF
    // from -1 to -300, while a dated row keeps one colour from zero on.
    const BandCase cases[] = {
        {3601, 0, 0xFFFFFF, 0xFFFFFF},
        {3600, 0, 0xFFFF, 0xFFFF},
        {481, 0, 0xFFFF, 0xFFFF},
        {480, 0, 0xFF00, 0xFF00},
        {1, 0, 0xFF00, 0xFF00},
        {0, 0, 0xFF, 0xFFFFFF},
        {-1, 0, 0xFF, 0xFF},
        {-300, 0, 0xFF, 0xFF},
        {-301, 0, 0xFF, 0x80FF80},
        {-3600, 0, 0xFF, 0x80FF80},
        {-3601, 0, 0xFF, 0xFFFFFF},
        {3601, 1, 0x8000, 0x8000},
        {3600, 1, 0xC000, 0xC000},
        {480, 1, 0xFF00, 0xFF00},
        {0, 1, 0xFFFF, 0x7007},
        {-300, 1, 0xFFFF, 0xFFFF},
        {-301, 1, 0xFFFF, 0x80FF80},
        {-3601, 1, 0xFFFF, 0x7007},
        {3601, 2, 3, 3},
        {3600, 2, 5, 5},
        {480, 2, 4, 4},
        {0, 2, 6, 3},
        {-300, 2, 6, 4},
        {-301, 2, 6, 7},
        {-3601, 2, 6, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s, scheme " << c.scheme);
        EXPECT_EQ(engine::datedRowColour(c.seconds, c.scheme).value(), c.dated);
        EXPECT_EQ(engine::dailyRowColour(c.seconds, c.scheme).value(), c.daily);
    }
    // A scheme outside 0 to 2 gives no colour rather than a default; 10 s would have a band in a
    // known scheme.
    EXPECT_FALSE(engine::datedRowColour(10, 3).has_value());
    EXPECT_FALSE(engine::dailyRowColour(10, -1).has_value());
    // No fixture puts the variables back here, and they outlive the test.
    resetModuleVariables();
}

struct Moment {
    const char* clock;
    const char* caption;
    long regular;
    bool trips;
};

TEST_F(EngineTest, DatedRowCountsDownTripsOnceAndStaysDone) {
    commitRow(2, "Jan 05, 2012", "09:00");
    // The ticks share one board, so their order matters. 07:59 is 3660 s ahead and still white;
    // 08:00 and 08:52 are 3600 s and 480 s ahead, both on a band edge. After the trip the later
    // ticks must find the row done and silent, even a day on.
    const Moment moments[] = {
        {"2012-01-05 07:59:00", "0d 1h 1m 0s ", 0xFFFFFF, false},
        {"2012-01-05 08:00:00", "0d 1h 0m 0s ", 0xFFFF, false},
        {"2012-01-05 08:52:00", "0d 0h 8m 0s ", 0xFF00, false},
        {"2012-01-05 09:00:00", "done", 0xFF, true},
        {"2012-01-05 09:01:00", "done", 0xFF, false},
        {"2012-01-06 09:00:00", "done", 0xFF, false},
    };
    for (const auto& m : moments) {
        SCOPED_TRACE(m.clock);
        // plays() adds up over the test, so the difference tells what this one tick did.
        const int playsBefore = env->sound.plays();
        tickAt(m.clock);
        EXPECT_EQ(caption(2), m.caption);
        EXPECT_EQ(colour(2), m.regular);
        EXPECT_EQ(env->sound.plays() - playsBefore, m.trips ? 1 : 0);
    }
    EXPECT_EQ(board().intSoundRow, 2);
}

TEST_F(EngineTest, DailyRowColoursAroundItsMomentAndCountsAgainAfterMidnight) {
    commitRow(0, "", "09:00");
    EXPECT_FALSE(board().lbl24[0]->isHidden());
    // 09:05 is 300 s past and still red, 09:06 is 360 s past, and 10:01 at 3660 s past is white
    // again. The next count starts at midnight: at 23:59 the row still sleeps, at 00:00 it shows
    // the nine hours to 09:00, where it trips again.
    const Moment moments[] = {
        {"2012-01-05 09:00:00", "zZZzz", 0xFFFFFF, true},  {"2012-01-05 09:05:00", "zZZzz", 0xFF, false},
        {"2012-01-05 09:06:00", "zZZzz", 0x80FF80, false}, {"2012-01-05 10:01:00", "zZZzz", 0xFFFFFF, false},
        {"2012-01-05 23:59:00", "zZZzz", 0xFFFFFF, false}, {"2012-01-06 00:00:00", "0d 9h 0m 0s ", 0xFFFFFF, false},
        {"2012-01-06 09:00:00", "zZZzz", 0xFFFFFF, true},
    };
    for (const auto& m : moments) {
        SCOPED_TRACE(m.clock);
        const int playsBefore = env->sound.plays();
        tickAt(m.clock);
        EXPECT_EQ(caption(0), m.caption);
        EXPECT_EQ(colour(0), m.regular);
        EXPECT_EQ(env->sound.plays() - playsBefore, m.trips ? 1 : 0);
    }
}

TEST_F(EngineTest, MatrixAndCustomSchemesColourTheRow) {
    commitRow(0, "", "09:00");
    intColorPick = 1;
    tickAt("2012-01-05 09:00:00");
    EXPECT_EQ(colour(0), 0x7007);
    intColorPick = 2;
    lngCustomColours03 = 0x123456;
    booCheckAlarms = true;
    // The clock goes back to 5400 s before the moment, above the 3600 s edge, so scheme 2 takes
    // lngCustomColours03.
    tickAt("2012-01-05 07:30:00");
    EXPECT_EQ(colour(0), 0x123456);
    intColorPick = 7;  // no scheme: captions still written, no colour
    // The last tick left 0x123456 on the row. A colour set by hand shows afterwards whether the
    // engine touched it.
    platform::setBackColor(board().txtCWDetails[0], 0x111111);
    tickAt("2012-01-05 08:30:00");
    EXPECT_EQ(caption(0), "0d 0h 30m 0s ");
    EXPECT_EQ(colour(0), 0x111111);
}

TEST_F(EngineTest, TwoRowsWithOneMomentRunOneSequenceForTheHigherRow) {
    board().txtSoundOffTimes->setText("3");
    commitRow(3, "Jan 05, 2012", "09:00");
    commitRow(7, "Jan 05, 2012", "09:00");
    tickAt("2012-01-05 09:00:00");
    EXPECT_EQ(board().intSoundRow, 7);
    EXPECT_EQ(env->sound.beeps(), 1);
    EXPECT_EQ(env->sound.plays(), 1);
    // Three plays were asked for and the trip used one, so two are left for tmrAlarmSound,
    // although two rows tripped.
    EXPECT_EQ(lngAlarmsToPlay, 2);
    EXPECT_TRUE(board().tmrAlarmSound->enabled());
    EXPECT_EQ(board().tmrAlarmSound->interval(), 15000);
    EXPECT_TRUE(board().tmrAlarmSoundFlash->enabled());
    EXPECT_FALSE(board().cmdSnooze->isHidden());
}

TEST_F(EngineTest, TripSetsTheAlarmTipAndPopsTheFrameUp) {
    board().chkShow->setValue(1);
    frame().setWindowState(1);  // minimised: hidden into the icon
    commitRow(0, "Jan 05, 2012", "09:00");
    env->tray.log.clear();
    tickAt("2012-01-05 09:00:00");
    ASSERT_GE(env->tray.log.size(), 2);
    EXPECT_EQ(env->tray.log[0], "remove");
    EXPECT_EQ(env->tray.log[1], "add:[Alarm Clock..]ALARM @ Jan, 05 at 09:00");
    EXPECT_EQ(frame().windowState(), 0);
    EXPECT_TRUE(frame().visible());
    // lngWindowState has to follow the frame: while it is 1, a tick redraws neither the clock nor
    // the rows.
    EXPECT_EQ(lngWindowState, 0);
}

TEST_F(EngineTest, PlayCountAndRepeatsStillDueDecideTheTripsSound) {
    // A trip that starts a sequence plays once and leaves the count less one: 2 leaves 1, 0 leaves
    // -1, and a text that is no number counts like 0. The timers and the snooze button come on
    // when something is left to play. With one play still due, count 3 adds no sound and the 1
    // stays; the timers are off there because the number was set by hand.
    struct Case {
        const char* count;
        int32_t toPlayBefore;  // plays still due when the row trips
        int sounds;            // beeps, and as many plays
        int32_t after;
        bool timers;
    } cases[] = {
        {"1", 0, 1, 0, false}, {"0", 0, 1, -1, false}, {"abc", 0, 1, -1, false},
        {"2", 0, 1, 1, true},  {"2", -1, 1, 1, true},  // a count below 1 left by a trip runs no repetition
        {"3", 1, 0, 1, false},                         // one repeat still due: the sequence runs on
    };
    // Each case takes a new row and hour, row 0 at 09:00 up to row 5 at 14:00. The earlier rows
    // have passed and do not trip again, so one row trips per case.
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " with " << c.toPlayBefore << " still due");
        board().subTurnOffAlarm();
        lngAlarmsToPlay = c.toPlayBefore;
        board().txtSoundOffTimes->setText(c.count);
        env->sound.events.clear();
        commitRow(row, "Jan 05, 2012", QStringLiteral("%1:00").arg(9 + row, 2, 10, QLatin1Char('0')));
        tickAt(QStringLiteral("2012-01-05 %1:00:00").arg(9 + row, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(env->sound.beeps(), c.sounds);
        EXPECT_EQ(env->sound.plays(), c.sounds);
        EXPECT_EQ(lngAlarmsToPlay, c.after);
        EXPECT_EQ(board().tmrAlarmSound->enabled(), c.timers);
        EXPECT_EQ(!board().cmdSnooze->isHidden(), c.timers);
        EXPECT_EQ(board().intSoundRow, row);  // the plays to come use the row that tripped last
        ++row;
    }
}

TEST_F(EngineTest, SoundOffTripChangesTipWithoutSound) {
    board().chkSoundOnOff->setValue(0);
    env->sound.events.clear();
    lngAlarmsToPlay = 0;
    commitRow(0, "Jan 05, 2012", "09:00");
    tickAt("2012-01-05 09:00:00");
    EXPECT_EQ(env->sound.events.size(), 0u);
    EXPECT_EQ(env->tray.tip(), "[Alarm Clock..]ALARM @ Jan, 05 at 09:00");
    EXPECT_EQ(lngAlarmsToPlay, 0);
}

TEST_F(EngineTest, MinimisedTickShowsNothingButStillTrips) {
    commitRow(0, "Jan 05, 2012", "09:00");
    tickAt("2012-01-05 08:00:00");
    const QString clock = board().txtCurrentDateTime->caption();
    // The variable alone makes the tick treat the board as minimised. Clock and row keep what the
    // 08:00 tick wrote, while the trip still plays and changes the tip.
    lngWindowState = 1;
    tickAt("2012-01-05 09:00:00");
    EXPECT_EQ(board().txtCurrentDateTime->caption(), clock);
    EXPECT_EQ(caption(0), "0d 1h 0m 0s ");
    EXPECT_EQ(colour(0), 0xFFFF);
    EXPECT_EQ(env->sound.plays(), 1);
    EXPECT_EQ(env->tray.tip(), "[Alarm Clock..]ALARM @ Jan, 05 at 09:00");
}

TEST_F(EngineTest, ClockLabelShowsEveryTickAndRowsOnlyAtSecondZeroOrOnRequest) {
    commitRow(0, "Jan 05, 2012", "09:00");
    tickAt("2012-01-05 08:00:00");
    EXPECT_FALSE(booCheckAlarms);
    tickAt("2012-01-05 08:00:07");
    EXPECT_EQ(board().txtCurrentDateTime->caption(), "Jan 05, 2012 08:00:07");
    EXPECT_EQ(caption(0), "0d 1h 0m 0s ");  // no evaluation off second 00
    // The mouse move asks for an evaluation, so the next tick runs the rows at second 08 too: 3592
    // s are 59 min 52 s.
    board().Form_MouseMove();
    tickAt("2012-01-05 08:00:08");
    EXPECT_EQ(caption(0), "0d 0h 59m 52s ");
}

TEST_F(EngineTest, RowTooFarAheadIsEmptiedSilently) {
    commitRow(4, "Jan 05, 2112", "09:00");
    commitRow(5, "Jan 05, 2012", "10:00");
    env->dialogs.shown.clear();
    tickAt("2012-01-05 08:00:00");
    EXPECT_EQ(board().txtCWDate[4]->text(), "");
    EXPECT_EQ(board().txtCWTime[4]->text(), "");
    EXPECT_EQ(strCWDate[4], "");
    EXPECT_EQ(strCWTime[4], "");
    EXPECT_TRUE(env->dialogs.shown.empty());
    EXPECT_TRUE(booCheckAlarms);  // the next tick evaluates again
    EXPECT_EQ(caption(5), "");    // rows after the failing one wait for the next tick
    tickAt("2012-01-05 08:00:01");
    EXPECT_EQ(caption(5), "0d 1h 59m 59s ");
}

TEST_F(EngineTest, ATripLostToAFailingRowComesAtTheNextTick) {
    commitRow(1, "Jan 05, 2012", "09:00");
    // Row 4 is typed in after this tick, so that it is still there to fail on the one that passes
    // 09:00.
    tickAt("2012-01-05 08:59:59");
    commitRow(4, "Jan 05, 2112", "09:00");  // fails its evaluation after row 1 has tripped
    env->sound.events.clear();
    tickAt("2012-01-05 09:00:30");
    EXPECT_EQ(env->sound.plays(), 0);  // the failing tick runs no trip actions
    EXPECT_EQ(strCWTime[4], "");
    tickAt("2012-01-05 09:00:31");  // the moment lies before the failing tick, yet still trips
    EXPECT_EQ(env->sound.plays(), 1);
    EXPECT_EQ(caption(1), "done");
    tickAt("2012-01-05 09:00:32");
    EXPECT_EQ(env->sound.plays(), 1);
}

TEST_F(EngineTest, TheShownBoardHasEachRowInItsBandColour) {
    struct Row {
        const char *date, *time, *details;
        long colour;
    };
    // Seen from 08:00 the rows are 3600 s ahead, 1800 s past, 300 s ahead and 14 hours past, and
    // the last has no moment.
    const Row rows[] = {
        {"Jan 05, 2012", "09:00", "Dentist at nine", 0xFFFF},  // an hour ahead
        {"", "07:30", "Wake up (every day)", 0x80FF80},        // a daily row half an hour past
        {"Jan 05, 2012", "08:05", "Bus leaves", 0xFF00},       // minutes ahead
        {"Jan 04, 2012", "18:00", "Yesterday's call", 0xFF},   // passed
        {"", "", "", 0xFFFFFF},                                // inactive
    };
    for (int i = 0; i < int(std::size(rows)); ++i) {
        commitRow(i, rows[i].date, rows[i].time);
        board().txtCWDetails[i]->setText(rows[i].details);
    }
    frame().window()->resize(804, 616);
    frame().show();
    tickAt("2012-01-05 08:00:00");
    QCoreApplication::processEvents();
    // The image is read at widget coordinates below, so the test counts on a device pixel ratio of
    // 1.
    const QImage shown = frame().window()->grab().toImage();
    for (int i = 0; i < int(std::size(rows)); ++i) {
        SCOPED_TRACE(rows[i].details);
        platform::TextBox* box = board().txtCWDetails[i];
        // The right end of the box, clear of the text.
        const QPoint p = box->mapTo(frame().window(), QPoint(box->width() - 6, box->height() / 2));
        // The alpha byte is set on both sides, so the three colour bytes decide.
        EXPECT_EQ(shown.pixel(p) | 0xFF000000u, platform::vbColor(rows[i].colour).rgb() | 0xFF000000u);
    }
}

}  // namespace
