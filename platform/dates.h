#pragma once
// Date and time texts the way the run-time platform reads and writes them,
// with English month names whatever the user's locale. Date-times are plain
// local wall-clock values: differences are calendar arithmetic, not UTC.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

namespace platform::dates {

// What a text names: a date, a time of day, or both.
struct Moment {
    QDate date;  // invalid when the text holds no date
    QTime time;  // invalid when the text holds no time
};

// Reads a date and/or time text: "Jan 05, 2012", "jan 5 2012", "5 Jan 2012",
// "January 5, 2012", "1/5/2012" (month first), "2012-01-05", "1-5-2012",
// each optionally followed by a time ("09:00", "9:00:07", "9:00 PM"); or a
// time alone. The calendar is strict (Feb 30 is no date), years 100 to 9999
// (two-digit years: 30..99 -> 1930.., 00..29 -> 2000..). nullopt when the
// text names no moment.
std::optional<Moment> parse(const QString& text);

// The date test: true when the text names a date (a time alone is no date).
bool isDate(const QString& text);

// A date-time from a text that names a date (midnight when no time is given);
// nullopt otherwise.
std::optional<QDateTime> parseDateTime(const QString& text);

// "mmm dd, yyyy": "Jan 05, 2012"
QString formatDate(const QDate& d);
// "hh:nn": "09:05"
QString formatTime(const QTime& t);
// "mmm dd, yyyy hh:nn:ss": "Jan 05, 2012 09:00:07"
QString formatClock(const QDateTime& dt);
// "mmm, dd at hh:nn": "Jan, 05 at 09:00"
QString formatAlarm(const QDateTime& dt);

// Format(text, "mmm dd, yyyy"): a text that names a date, re-written;
// any other text comes back unchanged.
QString formatDateText(const QString& text);
// Format(text, "hh:nn") for a typed time: a text that reads as a clock time
// (h:mm or hh:mm, optionally with seconds) becomes "hh:nn"; anything else,
// "12300" or "ab:cd" among it, gives "".
QString formatTimeText(const QString& text);

// Whole seconds from a to b (positive when b lies after a), as wall-clock
// arithmetic on the two local date-times.
long long secondsBetween(const QDateTime& a, const QDateTime& b);

// The English abbreviated month name, 1..12 -> "Jan".."Dec".
QString monthAbbrev(int month);

}  // namespace platform::dates
