#pragma once
// The time row's fill: a moment plus day, hour and minute offsets, worked as
// wall-clock calendar arithmetic. Negative offsets borrow from the unit above,
// so the result is always a real date and a real time of day.

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace timerow {

struct Fill {
    QDate date;  // invalid when it falls outside the years a date text holds
    QTime time;  // whole minutes: the alarm starts with its minute
};

// `now` read once for the whole fill, so date and time name one moment.
Fill fillFrom(const QDateTime& now, long long days, long long hours, long long minutes);

}  // namespace timerow
