// A simulated day of clock ticks on the real board: on-time and late ticks,
// two stalls, midnight, the wall clock set forward and back by minutes, and
// at its end the clock set back by a day, so that the day comes round again.
// Each tick's sound is checked against what a user expects of the clock's
// own history, written without the engine's rule: a row's moment is shown
// when the clock runs onto it or is set forward over it, and it rings at the
// next tick when that tick comes within five minutes of real time of the
// showing. A moment shown again after it rang rings again only when the
// clock was put back by half a day or more since.

#include <QDir>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dates.h"
#include "store/modvariables.h"
#include "tests/support/program.h"

using namespace testing_support;

namespace {

constexpr qint64 kLate = 300;                // real seconds a shown moment may wait for its tick
constexpr qint64 kPutBackAgain = 12 * 3600;  // a set-back at least this long rings a moment again
constexpr unsigned kSeeds[] = {20120105u, 1u,       2u,       3u,       7u,        42u,       99u,
                               1000u,     4242u,    31337u,   65535u,   123456u,   271828u,   314159u,
                               777777u,   1234567u, 2718281u, 3141592u, 20261219u, 99999999u, 4294967295u};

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
    qint64 real;  // seconds of the clock's real time
};

// How the clock moved from one tick to the next: set by hand at the start
// (to `setTo`, when given), then running for `run` seconds.
struct Step {
    Reading start;
    std::optional<qint64> setTo;
    qint64 run;
};

// A moment the clock showed: the real second it was shown, and the clock's
// offset then (wall less real), which a set-back lowers by its length.
struct Showing {
    qint64 moment, real, offset;
};

// The row's moments the clock showed in a step: those it was set forward
// over, at the instant it was set, and those it ran onto, each at its own
// second. A clock set back shows nothing until it runs again.
std::vector<Showing> shownIn(const Row& row, const Step& s) {
    std::vector<Showing> found;
    for (int d = row.daily ? -1 : 0; d <= (row.daily ? 2 : 0); ++d) {
        const qint64 m = row.moment + qint64(d) * 86400;
        qint64 wall = s.start.wall;
        if (s.setTo) {
            if (*s.setTo > wall && m > wall && m <= *s.setTo)
                found.push_back({m, s.start.real, *s.setTo - s.start.real});
            wall = *s.setTo;
        }
        if (m > wall && m <= wall + s.run) found.push_back({m, s.start.real + (m - wall), wall - s.start.real});
    }
    return found;
}

// What the day does besides ticking once a second. Each happens once, at
// the first tick whose wall clock has reached `at`.
struct Event {
    enum Kind { Stall, Jump, LateTick } kind;
    qint64 at;       // wall seconds
    qint64 seconds;  // the stall's or late tick's length, or the jump (signed)
    bool done = false;
    Reading tick{};  // the tick that followed it
};

// The days the suite runs, each from its own seed, so every run checks the
// same days and a failure names the seed that shows it.
// CHIMEWICK_DAY_SEED=n runs the one day of seed n instead.
std::vector<unsigned> daySeeds() {
    if (const char* s = std::getenv("CHIMEWICK_DAY_SEED")) return {unsigned(std::strtoul(s, nullptr, 10))};
    return {std::begin(kSeeds), std::end(kSeeds)};
}

class DayOfTicks : public EngineTest, public ::testing::WithParamInterface<unsigned> {
protected:
    Reading read() const {
        const QDateTime t = env->clock.now();
        return {wallSeconds(t.date(), t.time()), env->clock.elapsedMs() / 1000};
    }
    QString wav(int i) const { return env->folder() + QStringLiteral("/row%1.wav").arg(i); }
    static QString show(qint64 wall) {
        const QDate d = QDate::fromJulianDay(wall / 86400);
        return d.toString(Qt::ISODate) + QLatin1Char(' ') + QTime(0, 0).addSecs(int(wall % 86400)).toString();
    }
};

TEST_P(DayOfTicks, EachTickSoundsWhatTheClocksHistoryRings) {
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
    const qint64 lastMoment = *std::max_element(moments.begin(), moments.end());

    // The day's other events, each placed by a row moment so that it matters:
    // a stall of 250 to 600 s that passes a moment in time, one of 400 s that passes
    // one too late, a late tick over midnight, the clock set forward over a
    // moment and set back over one that has rung; and once every moment has
    // been shown, the clock set back by about a day, to before the first.
    std::vector<int> order = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12};
    std::shuffle(order.begin(), order.end(), rng);
    const qint64 inTime = moments[order[0]], tooLate = moments[order[1]], forward = moments[order[2]],
                 back = moments[order[3]];
    const qint64 beforeMidnight = uniform(0, 20);
    // The in-time stall may last longer than five minutes: what counts is
    // how long ago the clock showed the moment.
    std::vector<Event> events = {
        {Event::Stall, 0, uniform(250, 600)},
        {Event::Stall, tooLate + uniform(301, 399) - 400, 400},
        {Event::LateTick, moments[midnightMoment] - 1 - beforeMidnight, uniform(62 + beforeMidnight, 120)},
    };
    events[0].at = inTime + uniform(30, 240) - events[0].seconds;
    const qint64 jumpFrom = forward - uniform(60, 1200);
    // Lands more than five minutes of wall clock past the moment, which
    // still rings: a second of real time passes over the jump.
    events.push_back({Event::Jump, jumpFrom, forward - jumpFrom + uniform(301, 1800)});
    const qint64 backFrom = back + uniform(30, 600);
    events.push_back({Event::Jump, backFrom, -uniform(backFrom - back + 60, 2400)});
    const qint64 dayBackFrom = lastMoment + uniform(600, 3600);
    const qint64 dayBackTo = wallSeconds(day, QTime(5, 0)) + uniform(0, 1800);
    events.push_back({Event::Jump, dayBackFrom, dayBackTo - dayBackFrom});
    const Event& dayBack = events.back();
    const auto quietBefore = [&events](qint64 wall) {
        return std::any_of(events.begin(), events.end(),
                           [wall](const Event& e) { return !e.done && wall >= e.at - 600 && wall < e.at; });
    };

    // The user's ledger: for each row, the moments that rang and the clock's
    // offset when they did. And what really played, by row and tick.
    std::vector<std::map<qint64, qint64>> rung(13);
    std::vector<std::vector<Reading>> played(13);
    int failures = 0;
    size_t seenEvents = env->sound.events.size();
    Reading now = read();
    const qint64 realStart = now.real, realEnd = realStart + 3 * 86400;
    while (!(dayBack.done && now.wall > lastMoment + 600) && now.real < realEnd && failures < 5) {
        Step step{now, std::nullopt, 1};
        auto due = std::find_if(events.begin(), events.end(),
                                [&step](const Event& e) { return !e.done && step.start.wall >= e.at; });
        if (due != events.end()) {
            due->done = true;
            if (due->kind == Event::Jump) {
                qint64 to = step.start.wall + due->seconds;
                if (due->seconds < 0 && to % 60 == 0) ++to;  // a set-back lands beside a whole minute
                step.setTo = to;
                env->clock.jump(env->clock.now().addSecs(to - step.start.wall));
            } else {
                step.run = due->seconds;
            }
        } else if (!quietBefore(step.start.wall) && uniform(0, 199) == 0) {
            step.run = 1 + uniform(1, 120);
        }
        env->clock.set(env->clock.now().addSecs(step.run));
        board().tmrChimewick_Timer();
        now = read();
        if (due != events.end()) due->tick = now;

        int expectedRow = -1;
        for (int i = 0; i < 13; ++i) {
            for (const Showing& s : shownIn(rows[i], step)) {
                const auto before = rung[i].find(s.moment);
                const bool shownAgainSoon = before != rung[i].end() && before->second - s.offset < kPutBackAgain;
                if (now.real - s.real <= kLate && !shownAgainSoon) {
                    rung[i][s.moment] = now.wall - now.real;
                    expectedRow = i;  // the highest row's sound plays
                    break;
                }
                // Silent: shown as passed, without a sound.
                const bool passed = rows[i].daily ? s.moment / 86400 != now.wall / 86400 || caption(i) == "zZZzz"
                                                  : caption(i) == "done" && colour(i) == 0xFF;
                if (!passed) {
                    ADD_FAILURE() << "row " << i << " not shown as passed at " << show(now.wall).toStdString();
                    ++failures;
                }
            }
        }
        std::vector<QString> sounds;
        for (; seenEvents < env->sound.events.size(); ++seenEvents) {
            if (env->sound.events[seenEvents].beep) continue;
            sounds.push_back(env->sound.events[seenEvents].path);
            for (int i = 0; i < 13; ++i)
                if (sounds.back() == wav(i)) played[size_t(i)].push_back(now);
        }
        const std::vector<QString> wanted = expectedRow < 0 ? std::vector<QString>{} : std::vector{wav(expectedRow)};
        if (sounds != wanted) {
            std::ostringstream s;
            s << "tick at " << show(now.wall).toStdString() << " (real hour " << (now.real - realStart) / 3600
              << "): played";
            for (const auto& p : sounds) s << ' ' << QDir(p).dirName().toStdString();
            s << ", wanted";
            for (const auto& p : wanted) s << ' ' << QDir(p).dirName().toStdString();
            ADD_FAILURE() << s.str();
            ++failures;
        }
    }

    // The day did what it was meant to, by what really played: every event
    // happened; the in-time stall, the late tick over midnight and the
    // forward jump rang their rows at the tick after them, the long stall
    // did not; before the set-back of a day every row rang once, but the one
    // passed too late, and the short set-back rang nothing twice; after it,
    // every row rang once more.
    for (const auto& e : events) EXPECT_TRUE(e.done) << "event at " << show(e.at).toStdString();
    const auto rowAt = [&](qint64 slot) {
        return size_t(rowOf[size_t(std::find(moments.begin(), moments.end(), slot) - moments.begin())]);
    };
    const auto playedAt = [&](qint64 slot, const Reading& tick) {
        const auto& p = played[rowAt(slot)];
        return std::any_of(p.begin(), p.end(), [&](const Reading& r) { return r.real == tick.real; });
    };
    EXPECT_TRUE(playedAt(inTime, events[0].tick));
    EXPECT_FALSE(playedAt(tooLate, events[1].tick));
    EXPECT_TRUE(playedAt(moments[midnightMoment], events[2].tick));
    EXPECT_TRUE(playedAt(forward, events[3].tick));
    for (size_t i = 0; i < 13; ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i);
        const auto before = std::count_if(played[i].begin(), played[i].end(),
                                          [&](const Reading& r) { return r.real < dayBack.tick.real; });
        EXPECT_EQ(before, i == rowAt(tooLate) ? 0 : 1);
        EXPECT_EQ(qsizetype(played[i].size()) - before, 1);
    }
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
