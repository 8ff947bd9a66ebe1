// The time row's fill arithmetic: minutes carry into hours and hours into
// days, upwards and downwards alike, on the wall-clock date and time of the
// moment given.

#include "board/timerowcalc.h"

namespace timerow {

namespace {
constexpr long long kMinutesPerDay = 24 * 60;

long long floorDiv(long long a, long long b) {
    const long long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
}  // namespace

Fill fillFrom(const QDateTime& now, long long days, long long hours, long long minutes) {
    const QTime t = now.time();
    const long long total = t.hour() * 60LL + t.minute() + hours * 60 + minutes;
    const long long carry = floorDiv(total, kMinutesPerDay);
    const long long ofDay = total - carry * kMinutesPerDay;

    Fill f;
    f.time = QTime(int(ofDay / 60), int(ofDay % 60));
    const QDate d = now.date().addDays(days + carry);
    if (d.isValid() && d.year() >= 100 && d.year() <= 9999) f.date = d;
    return f;
}

}  // namespace timerow
