// The alarm engine's computations: colour bands, scheme backgrounds and the
// trip rule, free of controls, so the board and the tests share them.

#include "board/engine.h"

#include <algorithm>

#include "platform/dates.h"
#include "store/modvariables.h"

namespace engine {

// The limits are strict, so a value on a limit belongs to the nearer band: with scheme 0, 3601
// seconds gives 0xFFFFFF but 3600 gives 0xFFFF. Scheme 2 reads the custom colours at each call, so
// a changed colour shows at the next evaluation.
std::optional<long> datedRowColour(long long s, int scheme) {
    if (scheme < 0 || scheme > 2) return std::nullopt;
    if (s > 3600) return scheme == 0 ? 0xFFFFFF : scheme == 1 ? 0x8000 : lngCustomColours03;
    if (s > 480) return scheme == 0 ? 0xFFFF : scheme == 1 ? 0xC000 : lngCustomColours05;
    if (s > 0) return scheme == 0 ? 0xFF00 : scheme == 1 ? 0xFF00 : lngCustomColours04;
    return scheme == 0 ? 0xFF : scheme == 1 ? 0xFFFF : lngCustomColours06;
}

std::optional<long> dailyRowColour(long long s, int scheme) {
    if (scheme < 0 || scheme > 2) return std::nullopt;
    if (s > 3600) return scheme == 0 ? 0xFFFFFF : scheme == 1 ? 0x8000 : lngCustomColours03;
    if (s > 480) return scheme == 0 ? 0xFFFF : scheme == 1 ? 0xC000 : lngCustomColours05;
    if (s > 0) return scheme == 0 ? 0xFF00 : scheme == 1 ? 0xFF00 : lngCustomColours04;
    // Zero must be caught before the -300 test, which would otherwise take it. In scheme 1, 0
    // gives 0x7007, -300 gives 0xFFFF, -301 gives 0x80FF80, and -3601 is back at 0x7007.
    if (s == 0 || s < -3600) return scheme == 0 ? 0xFFFFFF : scheme == 1 ? 0x7007 : lngCustomColours03;
    if (s >= -300) return scheme == 0 ? 0xFF : scheme == 1 ? 0xFFFF : lngCustomColours04;
    return scheme == 0 ? 0x80FF80 : scheme == 1 ? 0x80FF80 : lngCustomColours07;
}

std::optional<long> schemeBackground(int scheme) {
    switch (scheme) {
        case 0:
            return 0xFFFFFF;
        case 1:
            return 0x4000;
        case 2:
            return lngCustomColours02;
        default:
            return std::nullopt;
    }
}

QDateTime wallTime(const QDate& d, const QTime& t) {
    // UTC has no summer time, so no calendar time is skipped or repeated and adding days keeps the
    // time of day.
    return QDateTime(d, t, Qt::UTC);
}

ClockPoint clockPoint(const QDateTime& local, qint64 elapsedMs) {
    const QTime t = local.time();
    // Milliseconds are dropped, so a reading at 08:00:00.900 equals a row moment of 08:00:00.
    return {wallTime(local.date(), QTime(t.hour(), t.minute(), t.second())), elapsedMs};
}

long long lateSeconds(const QDateTime& moment, const ClockPoint& from, const ClockPoint& now) {
    const long long wall = platform::dates::secondsBetween(moment, now.wall);
    // If the wall clock jumps from 07:00 to 09:00 within one real second, an 08:00 moment is 3600
    // seconds late by the wall but counts as 1.
    const long long real = std::max<qint64>(0, now.elapsedMs - from.elapsedMs) / 1000;
    return std::min(wall, real);
}

std::optional<QDateTime> trippedMoment(const QDateTime& moment, bool daily, const ClockPoint& from,
                                       const ClockPoint& now, const Trip& last) {
    const auto shownAgainSoon = [&](const QDateTime& m) {
        return last.valid() && m == last.moment && now.elapsedMs - last.elapsedMs < kRepeatBlockSeconds * 1000;
    };
    const auto trips = [&](const QDateTime& m) {
        // The last look's own second is included again, so shownAgainSoon is what stops a second
        // trip there. After a set-back, from lies later than now and nothing can match until the
        // caller moves from.
        return m >= from.wall && m <= now.wall && lateSeconds(m, from, now) <= kLateTripSeconds && !shownAgainSoon(m);
    };
    if (trips(moment)) return moment;
    // With a last look at 23:59:50 and a tick at 00:00:05, a daily 23:59:55 row has today's moment
    // still ahead; yesterday's trips, 10 seconds late at most.
    if (daily && from.wall.date() != now.wall.date()) {  // only a span over midnight reaches yesterday
        const QDateTime yesterday = moment.addDays(-1);
        if (trips(yesterday)) return yesterday;
    }
    return std::nullopt;
}

}  // namespace engine
