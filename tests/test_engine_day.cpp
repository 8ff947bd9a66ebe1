// A simulated day of clock ticks on the real board: on-time and late ticks,
// two stalls, midnight, and the wall clock set forward and back. Every row
// moment passed within five minutes trips once; every other stays silent.

#include <QDir>
#include <algorithm>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dates.h"
#include "store/modvariables.h"
#include "tests/support/program.h"

using namespace testing_support;

namespace {

constexpr qint64 kLate = 300;  // real seconds a passed moment may still trip

// Wall-clock readings as whole seconds on a plain calendar.
qint64 wallSeconds(const QDate& d, const QTime& t) {
    return d.toJulianDay() * 86400 + t.msecsSinceStartOfDay() / 1000;
}

struct Row {
    bool daily;
    qint64 moment;  // wall seconds; a 24-hour row's moment on the first day
};

struct Reading {
    qint64 wall;
    qint64 elapsedMs;
};

// What the day does besides ticking once a second. Each happens once, at
// the first tick whose wall clock has reached `at`.
struct Event {
    enum Kind { Stall, Jump, LateTick } kind;
    qint64 at;       // wall seconds
    qint64 seconds;  // the stall's or late tick's length, or the jump (signed)
    bool done = false;
};

// The days the suite runs, each from its own seed, so every run checks the
// same days and a failure names the seed that shows it. The seeds were drawn
// once at random. CHIMEWICK_DAY_SEED=n runs the one day of seed n instead.
std::vector<unsigned> daySeeds() {
    if (const char* s = std::getenv("CHIMEWICK_DAY_SEED")) return {unsigned(std::strtoul(s, nullptr, 10))};
    return {20120105u,   831333586u,  1632184968u, 3992194607u, 3677815619u, 3246761178u, 1638513491u,
            3764149807u, 3541034054u, 306185146u,  2904457922u, 1276426581u, 559148557u,  2948391547u,
            2145363385u, 1464192700u, 3335397585u, 1336168305u, 1646687549u, 2658831899u, 1055425700u};
}

class DayOfTicks : public EngineTest, public ::testing::WithParamInterface<unsigned> {
protected:
    Reading read() const {
        const QDateTime t = env->clock.now();
        return {wallSeconds(t.date(), t.time()), env->clock.elapsedMs()};
    }
    QString wav(int i) const { return env->folder() + QStringLiteral("/row%1.wav").arg(i); }
    static QString show(qint64 wall) {
        const QDate d = QDate::fromJulianDay(wall / 86400);
        return d.toString(Qt::ISODate) + QLatin1Char(' ') + QTime(0, 0).addSecs(int(wall % 86400)).toString();
    }
};

// The row's moments that the wall clock reached between two readings, both
// included, later than the one it last tripped for.
std::vector<qint64> passed(const Row& row, const Reading& from, const Reading& now, qint64 lastTripped) {
    std::vector<qint64> found;
    for (int d = 0; d < (row.daily ? 3 : 1); ++d) {
        const qint64 m = row.moment + qint64(d) * 86400;
        if (m >= from.wall && m <= now.wall && m > lastTripped) found.push_back(m);
    }
    return found;
}

// Real seconds by which a passed moment is late: never more than the real
// time between the two readings, whatever the wall clock did.
qint64 lateness(qint64 moment, const Reading& from, const Reading& now) {
    return std::min(now.wall - moment, std::max<qint64>(0, now.elapsedMs - from.elapsedMs) / 1000);
}

TEST_P(DayOfTicks, EveryMomentPassedInTimeTripsOnceAndNoOtherDoes) {
    const unsigned seed = GetParam();
    SCOPED_TRACE(testing::Message() << "seed " << seed << " (CHIMEWICK_DAY_SEED=" << seed << " repeats this day)");
    std::mt19937 rng(seed);
    const auto uniform = [&rng](qint64 lo, qint64 hi) { return std::uniform_int_distribution<qint64>(lo, hi)(rng); };

    // Thirteen moments spread over the day from 06:00, one of them at 23:59,
    // in shuffled rows, about half dated and half every day.
    const QDate day(2012, 1, 5);
    const qint64 start = wallSeconds(day, QTime(6, 0));
    std::vector<qint64> moments;
    for (int k = 0; k < 13; ++k) moments.push_back(start + 30 * 60 + k * 105 * 60 + uniform(-10, 10) * 60);
    const int midnightMoment = 10;  // about 00:00 on the second day
    moments[midnightMoment] = wallSeconds(day, QTime(23, 59));
    std::vector<int> rowOf(13);
    for (int k = 0; k < 13; ++k) rowOf[k] = k;
    std::shuffle(rowOf.begin(), rowOf.end(), rng);
    std::vector<char> kinds(13);
    for (int k = 0; k < 13; ++k) kinds[k] = k < 6 + int(seed % 2);
    std::shuffle(kinds.begin(), kinds.end(), rng);
    // The row at 23:59 rings every day: its moment past midnight is yesterday's.
    std::swap(kinds[midnightMoment], *std::find(kinds.begin(), kinds.end(), char(true)));

    std::vector<Row> rows(13);
    env->clock.set(QDateTime(day, QTime(6, 0)));
    board().txtSoundOffTimes->setText("1");
    for (int k = 0; k < 13; ++k) {
        const int i = rowOf[k];
        rows[i] = {bool(kinds[k]), moments[k]};
        const QDate d = QDate::fromJulianDay(moments[k] / 86400);
        const QTime t = QTime(0, 0).addSecs(int(moments[k] % 86400));
        env->writeFile(QStringLiteral("row%1.wav").arg(i), "RIFF");
        board().txtWAVEFileNamePath[i]->setText(wav(i));
        commitRow(i, rows[i].daily ? QString() : platform::dates::formatDate(d), platform::dates::formatTime(t));
    }
    const Reading committed = read();

    // The day's other events, each placed by a row moment so that it matters:
    // a stall of 250 s that passes a moment in time, one of 400 s that passes
    // one too late, a late tick over midnight, the clock set forward over a
    // moment and set back over one that has rung.
    std::vector<int> order = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12};
    std::shuffle(order.begin(), order.end(), rng);
    const qint64 inTime = moments[order[0]], tooLate = moments[order[1]], forward = moments[order[2]],
                 back = moments[order[3]];
    const qint64 beforeMidnight = uniform(0, 20);
    std::vector<Event> events = {
        {Event::Stall, inTime + uniform(30, 240) - 250, 250},
        {Event::Stall, tooLate + uniform(301, 399) - 400, 400},
        {Event::LateTick, moments[midnightMoment] - 1 - beforeMidnight, uniform(62 + beforeMidnight, 120)},
    };
    const qint64 jumpFrom = forward - uniform(60, 1200);
    // Lands more than five minutes of wall clock past the moment, which
    // still rings: a second of real time passes over the jump.
    events.push_back({Event::Jump, jumpFrom, forward - jumpFrom + uniform(301, 1800)});
    const qint64 backFrom = back + uniform(30, 600);
    events.push_back({Event::Jump, backFrom, -uniform(backFrom - back + 60, 2400)});
    const auto quietBefore = [&events](qint64 wall) {
        return std::any_of(events.begin(), events.end(),
                           [wall](const Event& e) { return !e.done && wall >= e.at - 600 && wall < e.at; });
    };

    std::vector<qint64> lastTripped(13, std::numeric_limits<qint64>::min());
    std::vector<Reading> from(13, committed);
    std::vector<std::vector<qint64>> tripped(13);
    int failures = 0;
    size_t seenEvents = env->sound.events.size();
    const qint64 dayMs = 24LL * 3600 * 1000;
    while (env->clock.elapsedMs() - committed.elapsedMs < dayMs && failures < 5) {
        const qint64 wall = read().wall;
        auto due =
            std::find_if(events.begin(), events.end(), [wall](const Event& e) { return !e.done && wall >= e.at; });
        if (due != events.end()) {
            due->done = true;
            if (due->kind == Event::Jump) {
                env->clock.jump(env->clock.now().addSecs(due->seconds));
                env->clock.set(env->clock.now().addSecs(1));
            } else {
                env->clock.set(env->clock.now().addSecs(due->seconds));
            }
        } else if (!quietBefore(wall) && uniform(0, 199) == 0) {
            env->clock.set(env->clock.now().addSecs(1 + uniform(1, 120)));
        } else {
            env->clock.set(env->clock.now().addSecs(1));
        }
        board().tmrChimewick_Timer();

        const Reading now = read();
        int expectedRow = -1;
        for (int i = 0; i < 13; ++i) {
            for (const qint64 m : passed(rows[i], from[i], now, lastTripped[i])) {
                if (lateness(m, from[i], now) <= kLate) {
                    lastTripped[i] = m;
                    tripped[i].push_back(m);
                    expectedRow = i;  // the highest row's sound plays
                    break;
                }
                // Passed too late: shown as passed, without a sound.
                const bool shown = rows[i].daily ? m / 86400 != now.wall / 86400 || caption(i) == "zZZzz"
                                                 : caption(i) == "done" && colour(i) == 0xFF;
                if (!shown) {
                    ADD_FAILURE() << "row " << i << " not shown as passed at " << show(now.wall).toStdString();
                    ++failures;
                }
            }
            from[i] = now;
        }
        std::vector<QString> played;
        for (; seenEvents < env->sound.events.size(); ++seenEvents)
            if (!env->sound.events[seenEvents].beep) played.push_back(env->sound.events[seenEvents].path);
        const std::vector<QString> wanted = expectedRow < 0 ? std::vector<QString>{} : std::vector{wav(expectedRow)};
        if (played != wanted) {
            std::ostringstream s;
            s << "tick at " << show(now.wall).toStdString() << ": played";
            for (const auto& p : played) s << ' ' << QDir(p).dirName().toStdString();
            s << ", wanted";
            for (const auto& p : wanted) s << ' ' << QDir(p).dirName().toStdString();
            ADD_FAILURE() << s.str();
            ++failures;
        }
    }

    // The day did what it was meant to: every event happened, the in-time
    // stall, the late tick over midnight and the forward jump tripped their
    // rows, the long stall did not, and the row passed again rang only once.
    for (const auto& e : events) EXPECT_TRUE(e.done) << "event at " << show(e.at).toStdString();
    const auto trippedAt = [&](qint64 slot) {
        const int i = rowOf[size_t(std::find(moments.begin(), moments.end(), slot) - moments.begin())];
        return std::count(tripped[i].begin(), tripped[i].end(), slot);
    };
    EXPECT_EQ(trippedAt(inTime), 1);
    EXPECT_EQ(trippedAt(moments[midnightMoment]), 1);
    EXPECT_EQ(trippedAt(forward), 1);
    EXPECT_EQ(trippedAt(back), 1);
    EXPECT_EQ(trippedAt(tooLate), 0);
    // Dated rows all lie in the past now, rung or not.
    for (int i = 0; i < 13; ++i) {
        if (rows[i].daily) continue;
        SCOPED_TRACE(testing::Message() << "row " << i);
        EXPECT_EQ(caption(i), "done");
        EXPECT_EQ(colour(i), 0xFF);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, DayOfTicks, ::testing::ValuesIn(daySeeds()),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "seed_" + std::to_string(info.param);
                         });

}  // namespace
