// The alarm engine's trip rule on the real board: a tick that passes a row's
// moment trips it once, up to five minutes late in real time, counting from
// the row's commit, through late ticks, midnight and clocks that jump.

#include <QCoreApplication>
#include <functional>
#include <vector>

#include "board/engine.h"
#include "platform/dates.h"
#include "store/modvariables.h"
#include "tests/support/program.h"

using namespace testing_support;
namespace dates = platform::dates;

namespace {

// One step of a case. Clock arguments are "d hh:mm:ss": that time of day, d
// days after the case's first day.
struct Step {
    // Tick, Jump, Commit, Load and Write read clock, which must then be set; Late and Every read
    // seconds. Tick and Late let real time pass, whereas Jump moves the wall clock without it, and
    // the rule for lateness rests on that difference.
    enum Op {
        Tick,    // time passes up to the clock argument; one tick
        Late,    // `seconds` pass without a tick; then one tick
        Every,   // `seconds` ticks, one real second apart
        Jump,    // the wall clock is set by hand; a second later, one tick
        Commit,  // time passes; the row's boxes are typed and left
        Load,    // the row stands in the table; time passes; the board reloads
        Write,   // time passes; a writer that notes nothing sets the committed texts
    } op;
    const char* clock = nullptr;
    int seconds = 0;
};

// One row, kept in row 0, and the steps it goes through. An empty date makes it a 24-hour row.
// firstPlay and caption are checked when they are given, plays in each case.
struct Case {
    const char* name;
    const char* day;  // "2012-01-05"
    const char* date;
    const char* time;
    std::vector<Step> steps;
    int plays;
    const char* firstPlay = nullptr;  // "d hh:mm:ss" of the first play
    const char* caption = nullptr;    // the row's caption after the last step
};

Step tick(const char* c) {
    return {Step::Tick, c};
}
Step late(int s) {
    return {Step::Late, nullptr, s};
}
Step every(int n) {
    return {Step::Every, nullptr, n};
}
Step jump(const char* c) {
    return {Step::Jump, c};
}
Step commit(const char* c) {
    return {Step::Commit, c};
}
Step load(const char* c) {
    return {Step::Load, c};
}
Step write(const char* c) {
    return {Step::Write, c};
}

// runTable takes the cases in turn: run carries out the steps on the test's clock, then check
// reads the sound events recorded on the way. Board, table and events keep what a case did, so a
// restart stands between two cases.
class EngineCrossingTest : public EngineTest {
protected:
    // "1 00:00:30" with day 2012-01-05 becomes 2012-01-06 00:00:30. A time in a skipped or
    // repeated hour would not name one instant, so the cases around a clock change name times
    // before it and cross it with Every or Late.
    QDateTime clockAt(const Case& c, const char* arg) {
        const QString s = QString::fromLatin1(arg);
        const QDate d =
            QDate::fromString(QString::fromLatin1(c.day), Qt::ISODate).addDays(s.section(' ', 0, 0).toInt());
        const QDateTime t(d, QTime::fromString(s.section(' ', 1, 1), QStringLiteral("HH:mm:ss")));
        EXPECT_TRUE(t.isValid()) << arg << " names no local time";
        return t;
    }
    // "d hh:mm:ss" of a local clock reading, counted from the case's first day.
    static QString relative(const Case& c, const QDateTime& t) {
        // Uses the date and time as the clock shows them, so 02:30 in a repeated hour reads the
        // same both times round.
        const int d = int(QDate::fromString(QString::fromLatin1(c.day), Qt::ISODate).daysTo(t.date()));
        return QString::number(d) + QLatin1Char(' ') + t.time().toString(QStringLiteral("HH:mm:ss"));
    }
    void passTo(const QDateTime& t) { env->clock.set(t); }
    void oneTick() { board().tmrChimewick_Timer(); }
    void storeRow(const Case& c) {
        const auto day = dates::parse(QString::fromLatin1(c.date));
        // An empty date gives no valid day and is stored as NULL, which makes a 24-hour row; "Jan
        // 05, 2012" is stored as '2012-01-05'. The statement adds the seconds, so the time must
        // come as hh:mm.
        const QString date = day && day->date.isValid()
                                 ? QLatin1Char('\'') + day->date.toString(Qt::ISODate) + QLatin1Char('\'')
                                 : QStringLiteral("NULL");
        env->sql(
            QStringLiteral("INSERT INTO tblchimewick (dtchimewickmmmddyyyy, dtchimewickhhnn) VALUES (%1, '%2:00');")
                .arg(date, QString::fromLatin1(c.time)));
    }
    void run(const Case& c) {
        for (const Step& s : c.steps) {
            switch (s.op) {
                case Step::Tick:
                    passTo(clockAt(c, s.clock));
                    oneTick();
                    break;
                case Step::Late:
                    // addSecs counts real seconds across a clock change: 180 s after 01:58:00 on
                    // 2012-03-25 it is 03:01:00.
                    env->clock.set(env->clock.now().addSecs(s.seconds));
                    oneTick();
                    break;
                case Step::Every:
                    for (int k = 0; k < s.seconds; ++k) {
                        env->clock.set(env->clock.now().addSecs(1));
                        oneTick();
                    }
                    break;
                case Step::Jump:
                    // The time set by hand gets no tick of its own; the first comes a second
                    // later. A jump to 10:00:00 therefore rings at 10:00:01.
                    env->clock.jump(clockAt(c, s.clock));
                    env->clock.set(env->clock.now().addSecs(1));
                    oneTick();
                    break;
                case Step::Commit:
                    passTo(clockAt(c, s.clock));
                    commitRow(0, QString::fromLatin1(c.date), QString::fromLatin1(c.time));
                    break;
                case Step::Load:
                    // The row goes into the table without the board being told, so its counting
                    // starts with the reload and not here.
                    storeRow(c);
                    passTo(clockAt(c, s.clock));
                    board().basLoadChimewicks(false);
                    break;
                case Step::Write:
                    passTo(clockAt(c, s.clock));
                    // The texts are set past the commit code, so the engine has no start time for
                    // them and begins at its next tick.
                    strCWDate[0] = QString::fromLatin1(c.date);
                    strCWTime[0] = QString::fromLatin1(c.time);
                    break;
            }
        }
    }
    void check(const Case& c) {
        std::vector<QDateTime> plays;
        for (const auto& e : env->sound.events)
            if (!e.beep) plays.push_back(e.at);
        EXPECT_EQ(int(plays.size()), c.plays);
        // A wrong count above does not stop the test, so an empty list must be kept from front().
        if (c.firstPlay && !plays.empty()) {
            EXPECT_EQ(relative(c, plays.front()), QString::fromLatin1(c.firstPlay));
        }
        if (c.caption) {
            EXPECT_EQ(caption(0), QString::fromLatin1(c.caption));
        }
    }
    void runTable(const std::vector<Case>& cases) {
        for (size_t k = 0; k < cases.size(); ++k) {
            SCOPED_TRACE(cases[k].name);
            if (k > 0) restart();
            run(cases[k]);
            check(cases[k]);
        }
    }
};

// A passed moment still rings when it is at most 300 s old: 09:00 at 09:05:00 but not at 09:05:01,
// and 23:59 at 00:04:00 of the next day but not at 00:04:01. The ticks after a play check that it
// is not repeated. Past midnight a 24-hour row can ring for yesterday while its caption already
// counts to today: 00:01:00 shows 23 h 58 min. The last case expects two plays, one a day, so a
// trip must not silence such a row for good.
TEST_F(EngineCrossingTest, ALateTickTripsAPassedMomentOnceUpToFiveMinutesLate) {
    runTable({
        {"second 00 missed",
         "2012-01-05",
         "Jan 05, 2012",
         "09:00",
         {commit("0 07:00:00"), tick("0 08:59:59"), tick("0 09:00:04"), tick("0 09:00:05"), tick("0 09:01:00")},
         1,
         "0 09:00:04"},
        {"24-hour row, second 00 missed",
         "2012-01-05",
         "",
         "09:00",
         {commit("0 07:00:00"), tick("0 08:59:59"), tick("0 09:00:04"), tick("0 09:01:00")},
         1,
         "0 09:00:04",
         "zZZzz"},
        {"300 s late",
         "2012-01-05",
         "Jan 05, 2012",
         "09:00",
         {commit("0 07:00:00"), tick("0 08:59:59"), tick("0 09:05:00")},
         1,
         "0 09:05:00"},
        {"301 s late",
         "2012-01-05",
         "Jan 05, 2012",
         "09:00",
         {commit("0 07:00:00"), tick("0 08:59:59"), tick("0 09:05:01")},
         0,
         nullptr,
         "done"},
        {"24-hour row, late tick past midnight",
         "2012-01-05",
         "",
         "23:59",
         {commit("0 07:00:00"), tick("0 23:58:59"), tick("1 00:00:30"), tick("1 00:01:00")},
         1,
         "1 00:00:30",
         "0d 23h 58m 0s "},
        {"dated row, late tick past midnight",
         "2012-01-05",
         "Jan 05, 2012",
         "23:59",
         {commit("0 07:00:00"), tick("0 23:58:59"), tick("1 00:00:30"), tick("1 00:01:00")},
         1,
         "1 00:00:30",
         "done"},
        {"24-hour row, 300 s late past midnight",
         "2012-01-05",
         "",
         "23:59",
         {commit("0 07:00:00"), tick("0 23:58:59"), tick("1 00:04:00")},
         1,
         "1 00:04:00"},
        {"24-hour row, 301 s late past midnight",
         "2012-01-05",
         "",
         "23:59",
         {commit("0 07:00:00"), tick("0 23:58:59"), tick("1 00:04:01")},
         0},
        {"24-hour row that rang before midnight",
         "2012-01-05",
         "",
         "23:59",
         {commit("0 07:00:00"), tick("0 23:58:59"), tick("0 23:59:00"), tick("1 00:00:30")},
         1,
         "0 23:59:00"},
        {"24-hour row on the next day, late again",
         "2012-01-05",
         "",
         "09:00",
         {commit("0 07:00:00"), tick("0 09:00:00"), tick("1 08:59:59"), late(5), tick("1 09:01:00")},
         2},
    });
}

TEST_F(EngineCrossingTest, TheTipNamesTheLateTick) {
    commitRow(0, "", "23:59");
    tickAt("2012-01-05 23:58:59");
    // The moment was 23:59 on the 5th, but the tip takes the date and time of the tick that found
    // it, 90 s later.
    tickAt("2012-01-06 00:00:30");
    EXPECT_EQ(env->tray.tip(), "[Alarm Clock..]ALARM @ Jan, 06 at 00:00");
}

// Counting starts at the commit or load, that second included: a 09:00 row committed at 09:00:00
// rings at 09:00:01, one committed at 09:00:30 just shows as passed. A row written without a note
// starts at the next tick, again included: a tick at 09:00:03 loses the moment, one at 09:00:00
// rings it. Committing the same row again after it rang brings no second play.
TEST_F(EngineCrossingTest, ARowCountsTheMomentsAfterItsCommit) {
    runTable({
        {"committed a second before its minute",
         "2012-01-05",
         "Jan 05, 2012",
         "09:00",
         {tick("0 08:59:58"), commit("0 08:59:59"), tick("0 09:00:03")},
         1,
         "0 09:00:03"},
        {"24-hour row committed a second before its minute",
         "2012-01-05",
         "",
         "09:00",
         {tick("0 08:59:58"), commit("0 08:59:59"), tick("0 09:00:03")},
         1},
        {"committed in its own second",
         "2012-01-05",
         "Jan 05, 2012",
         "09:00",
         {tick("0 08:59:59"), commit("0 09:00:00"), tick("0 09:00:01")},
         1},
        {"committed after its moment",
         "2012-01-05",
         "Jan 05, 2012",
         "09:00",
         {tick("0 08:59:50"), commit("0 09:00:30"), tick("0 09:00:31"), tick("0 09:01:00")},
         0,
         nullptr,
         "done"},
        {"24-hour row committed after its moment",
         "2012-01-05",
         "",
         "09:00",
         {tick("0 08:59:50"), commit("0 09:00:30"), tick("0 09:00:31"), tick("0 09:01:00")},
         0,
         nullptr,
         "zZZzz"},
        {"loaded a second before its minute",
         "2012-01-05",
         "Jan 05, 2012",
         "09:00",
         {tick("0 08:59:58"), load("0 08:59:59"), tick("0 09:00:03")},
         1},
        {"24-hour row loaded after its moment",
         "2012-01-05",
         "",
         "09:00",
         {tick("0 08:59:58"), load("0 09:00:02"), tick("0 09:00:03")},
         0},
        {"written without a note: counts from the next tick",
         "2012-01-05",
         "Jan 05, 2012",
         "09:00",
         {tick("0 08:59:58"), write("0 08:59:59"), tick("0 09:00:03")},
         0},
        {"written without a note, then its second 00",
         "2012-01-05",
         "Jan 05, 2012",
         "09:00",
         {tick("0 08:59:58"), write("0 08:59:59"), tick("0 09:00:00")},
         1},
        {"committed again unchanged after it rang",
         "2012-01-05",
         "Jan 05, 2012",
         "09:00",
         {commit("0 07:00:00"), tick("0 09:00:00"), commit("0 09:00:10"), tick("0 09:00:11"), tick("0 09:01:00")},
         1},
    });
}

// Lateness is measured in real time, not by the wall clock. Setting the clock from 09:00 to 10:00
// takes no real time, so the 09:30 row rings; after 3600 s of sleep its moment is 1800 s old and
// stays silent. A skipped 02:30 rings at the first tick after the gap, a repeated one the first
// time round; 7500 s from 01:59:00 cover both. A moment that rang stays spent when the clock is
// set back before it, but one passed 399 s late without a sound rings after the set-back.
TEST_F(EngineCrossingTest, ClocksThatJumpRingEachMomentOnce) {
    runTable({
        {"summer time starts: 24-hour row in the skipped hour",
         "2012-03-25",
         "",
         "02:30",
         {commit("0 01:00:00"), tick("0 01:59:58"), every(8)},
         1,
         "0 03:00:00"},
        {"summer time starts: dated row in the skipped hour",
         "2012-03-25",
         "Mar 25, 2012",
         "02:30",
         {commit("0 01:00:00"), tick("0 01:59:58"), every(8)},
         1,
         "0 03:00:00",
         "done"},
        {"summer time starts during a three-minute stall",
         "2012-03-25",
         "",
         "02:30",
         {commit("0 01:00:00"), tick("0 01:58:00"), late(180)},
         1,
         "0 03:01:00"},
        {"summer time ends: 24-hour row in the repeated hour",
         "2012-10-28",
         "",
         "02:30",
         {commit("0 01:00:00"), tick("0 01:59:00"), every(7500)},
         1,
         "0 02:30:00"},
        {"summer time ends: dated row in the repeated hour",
         "2012-10-28",
         "Oct 28, 2012",
         "02:30",
         {commit("0 01:00:00"), tick("0 01:59:00"), every(7500)},
         1,
         "0 02:30:00"},
        {"clock set back after a dated row rang",
         "2012-01-05",
         "Jan 05, 2012",
         "09:00",
         {commit("0 07:00:00"), tick("0 09:00:00"), jump("0 08:58:00"), every(200)},
         1,
         "0 09:00:00"},
        {"clock set back after a 24-hour row rang",
         "2012-01-05",
         "",
         "09:00",
         {commit("0 07:00:00"), tick("0 09:00:00"), jump("0 08:58:00"), every(200)},
         1,
         "0 09:00:00"},
        {"clock set back before a moment passed too late",
         "2012-01-05",
         "Jan 05, 2012",
         "09:00",
         {commit("0 07:00:00"), tick("0 08:59:59"), late(400), jump("0 08:58:00"), every(200)},
         1,
         "0 09:00:00"},
        {"clock set forward over a row",
         "2012-01-05",
         "",
         "09:30",
         {commit("0 07:00:00"), tick("0 09:00:00"), jump("0 10:00:00"), every(3)},
         1,
         "0 10:00:01"},
        {"the machine slept over a row",
         "2012-01-05",
         "",
         "09:30",
         {commit("0 07:00:00"), tick("0 09:00:00"), late(3600), every(3)},
         0},
    });
}

// ---- ticks inside the trip's yields and inside message boxes ----------------

// Runs `f` inside the n-th yield from now: each yield runs one link of the chain.
void inYield(int n, std::function<void()> f) {
    // Being queued, the call waits until the code under test lets the event loop run. With n at 2,
    // the first yield queues f and the second runs it.
    if (n <= 1) {
        QMetaObject::invokeMethod(qApp, std::move(f), Qt::QueuedConnection);
        return;
    }
    QMetaObject::invokeMethod(
        qApp, [n, f = std::move(f)]() mutable { inYield(n - 1, std::move(f)); }, Qt::QueuedConnection);
}

// The clock timer can enter a tick that yields. The inner tick also finds the row past its moment,
// so the trip has to be on record before the outer tick yields, or tip, beep and play would come
// twice.
TEST_F(EngineCrossingTest, ATickInsideTheTripsYieldsTripsNothingAgain) {
    const struct {
        const char* name;
        // The tip change yields first. The second yield is the pop-up's when show is 1, and the
        // repetition's when show is 0 and a count of 3 starts a sequence.
        int yield;  // which of the trip's yields the clock moves on in
        int show;
        const char* count;
        int32_t toPlay;
    } cases[] = {
        {"the tip change's yield", 1, 0, "1", 0},
        {"the pop-up's yield", 2, 1, "1", 0},
        {"the repetition's yield", 2, 0, "3", 2},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) restart();
        first = false;
        board().chkShow->setValue(c.show);
        board().txtSoundOffTimes->setText(c.count);
        commitRow(0, "Jan 05, 2012", "09:00");
        tickAt("2012-01-05 08:59:59");
        // The clock timer is due at 09:00:01; two seconds pass in the yield,
        // so it fires there, inside the running tick.
        inYield(c.yield, [this] { env->clock.elapse(2000); });
        tickAt("2012-01-05 09:00:00");
        EXPECT_EQ(board().txtCurrentDateTime->caption(), "Jan 05, 2012 09:00:02");  // the inner tick ran
        // Fatal, because back() below needs an event to be there.
        ASSERT_EQ(env->sound.plays(), 1);
        EXPECT_EQ(env->sound.beeps(), 1);
        EXPECT_EQ(env->sound.events.back().at, at("2012-01-05 09:00:02"));  // played after the inner tick
        EXPECT_EQ(env->tray.log.count("add:[Alarm Clock..]ALARM @ Jan, 05 at 09:00"), 1);
        EXPECT_EQ(lngAlarmsToPlay, c.toPlay);
        // In the third case two plays are still due, but they come from the alarm sound timer and
        // not from a clock tick, so the number stays 1.
        tickAt("2012-01-05 09:00:03");
        tickAt("2012-01-05 09:01:00");
        EXPECT_EQ(env->sound.plays(), 1);
    }
}

TEST_F(EngineCrossingTest, ATickInsideAMessageBoxTripsItsRowOnce) {
    commitRow(0, "Jan 05, 2012", "09:00");
    tickAt("2012-01-05 08:59:59");
    // The reload question stays open while the clock passes 09:00; the clock
    // timer fires inside it, as the real message loop lets it.
    env->dialogs.answers = {platform::Answer::No};
    // 2500 ms from 08:59:59 end at 09:00:01.5, so the last tick inside the box is the one at
    // 09:00:01, which the clock label shows below.
    env->dialogs.onMessage = [this](const platform::MessageBox&) { env->clock.elapse(2500); };
    board().cmdLoad_Click();
    EXPECT_EQ(env->dialogs.shown.size(), 1u);
    EXPECT_EQ(board().txtCurrentDateTime->caption(), "Jan 05, 2012 09:00:01");
    EXPECT_EQ(env->sound.plays(), 1);
    EXPECT_EQ(strCWTime[0], "09:00");  // No keeps the rows
    // A later message box would otherwise move the clock again.
    env->dialogs.onMessage = nullptr;
    tickAt("2012-01-05 09:00:02");
    tickAt("2012-01-05 09:01:00");
    EXPECT_EQ(env->sound.plays(), 1);
}

}  // namespace
