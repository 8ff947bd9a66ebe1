#pragma once
// The alarm engine's computations: the row colour bands by seconds left and
// scheme, the scheme backgrounds, and which row moments a tick trips. Plain
// functions the board and the tests call.

#include <QDateTime>
#include <cstdint>
#include <optional>

namespace engine {

// Colour of a dated row's description box; nullopt for a scheme outside 0..2.
std::optional<long> datedRowColour(long long secondsLeft, int scheme);
// Colour of a 24-hour row, counting to today's moment.
std::optional<long> dailyRowColour(long long secondsLeft, int scheme);
// The background a description box returns to after edits, clears, loads.
std::optional<long> schemeBackground(int scheme);

// How late, in real seconds, a missed second may still trip a row.
inline constexpr long long kLateTripSeconds = 300;

// One reading of the clock: the wall-clock date and time as the board shows
// it, in whole seconds and as a plain calendar value (no zone rules apply to
// it), and the real time elapsed, which never jumps.
struct ClockPoint {
    QDateTime wall;
    qint64 elapsedMs = 0;
    bool valid() const { return wall.isValid(); }
};

// A clock point from a local date-time and the clock's real time.
ClockPoint clockPoint(const QDateTime& local, qint64 elapsedMs);
// A plain calendar date-time (the form ClockPoint::wall uses).
QDateTime wallTime(const QDate& d, const QTime& t);

// Real seconds by which a moment that the wall clock passed after `from` is
// late at `now`: the wall-clock difference, but never more than the real
// time since `from`, so a wall clock that jumped forward over the moment
// makes it late only by the time since it was last looked at.
long long lateSeconds(const QDateTime& moment, const ClockPoint& from, const ClockPoint& now);

// A row's last trip: the moment it tripped for, and the real time it tripped.
struct Trip {
    QDateTime moment;
    qint64 elapsedMs = 0;
    bool valid() const { return moment.isValid(); }
};

// Real seconds for which a tripped moment stays silent should the wall
// clock show it again: half a day.
inline constexpr long long kRepeatBlockSeconds = 12 * 3600;

// The moment a row trips at this tick, if any. A dated row names one moment;
// a 24-hour row names its time of day today (`moment`) and yesterday. A
// moment trips when the wall clock reached it between `from` (the last look
// at the row, or its commit) and `now`, both included, at most
// kLateTripSeconds late.
//
// The wall clock shows a moment a second time only when it was set back, and
// the real time between the two showings is how far it went back. So the
// row's last trip keeps that one moment silent for kRepeatBlockSeconds of
// real time: a clock put back by minutes or hours (a drifted clock put
// right, the hour repeated when summer time ends, a zone change) does not
// ring a moment twice, and the tick that shares the trip's second does not
// either. A clock put back by a day or a week (one that ran days ahead put
// right) rings every moment it then shows, each day's moment of a 24-hour
// row and its own moment again included. A dated row is no exception: after
// such a set-back it counts down to its moment again, and it rings when the
// clock shows it, as the user who set it for that date expects.
std::optional<QDateTime> trippedMoment(const QDateTime& moment, bool daily, const ClockPoint& from,
                                       const ClockPoint& now, const Trip& last);

}  // namespace engine
