/*
 * Turns typed text into a date, a time of day or both by matching it whole against a few regular
 * expressions, and writes such values back in fixed English forms. Parsing tries a lone time first
 * and then the date forms; the first pattern that matches decides, so an impossible day or hour
 * ends in nullopt instead of a further attempt. The date test, the date-time reader and the two
 * text re-formatters all go through that one parser and differ only in which half of the Moment
 * they require.
 */
#include "platform/dates.h"

#include <QRegularExpression>
#include <array>

namespace platform::dates {

namespace {

// Indexed by month - 1, both for reading names and for writing them in monthAbbrev.
constexpr std::array<const char*, 12> kAbbrev = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 12> kFull = {"january", "february", "march",     "april",   "may",      "june",
                                               "july",    "august",   "september", "october", "november", "december"};

// 1..12 for an English month name (three letters or in full, any case); 0 otherwise.
int monthFromName(const QString& word) {
    for (int i = 0; i < 12; ++i) {
        if (word.compare(QLatin1String(kAbbrev[i]), Qt::CaseInsensitive) == 0 ||
            word.compare(QLatin1String(kFull[i]), Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}

// A year as written: two digits are 1930..2029, three or four digits are taken
// as they stand. 0 when out of range.
int yearFromDigits(const QString& digits) {
    // The count of digits decides, not the value: "05" is 2005, while "005" is the year 5 and
    // gives 0.
    const int y = digits.toInt();
    if (digits.size() == 2) return y < 30 ? 2000 + y : 1900 + y;
    return (y >= 100 && y <= 9999) ? y : 0;
}

QDate makeDate(int y, int m, int d) {
    if (y < 100 || y > 9999) return {};
    return QDate(y, m, d);  // invalid for a day the calendar does not have
}

// The pieces of the grammar. Separators in dates with month names: a comma
// (with blanks around it), blanks or a dash.
const QString kSep = QStringLiteral(R"((?:\s*,\s*|\s+|-))");
// One capture group. The class lists lower case only and relies on the case-insensitive option set
// in anchored(); the dot allows "Jan. 5".
const QString kName = QStringLiteral(R"(([a-z]+)\.?)");
// Four capture groups in the order readTime expects: hour, minute, second, and the "a" or "p" of
// the marker.
const QString kTime = QStringLiteral(R"((\d{1,2}):(\d{2})(?::(\d{2}))?(?:\s*([ap])\.?m\.?)?)");

enum class Order { NameDayYear, DayNameYear, MonthDayYear, YearMonthDay };

struct DateForm {
    Order order;
    QRegularExpression re;
    // Three groups precede the time in the named forms, so 4; the numeric forms also capture their
    // separator, so 5. Adding a group to a pattern shifts this number.
    int timeGroup;  // first capture group of the time
};

QRegularExpression anchored(const QString& body) {
    return QRegularExpression(QStringLiteral("^") + body + QStringLiteral("$"),
                              QRegularExpression::CaseInsensitiveOption);
}

const std::array<DateForm, 4>& dateForms() {
    // The time is optional but needs a blank before it. In the numeric forms below, \2 demands the
    // same separator twice, so "1/5-2012" matches nothing. No text fits two forms, since they
    // differ in how they begin; "12-01-05" is therefore December 1, 2005.
    static const QString tail = QStringLiteral(R"((?:\s+)") + kTime + QStringLiteral(")?");
    static const std::array<DateForm, 4> forms = {{
        {Order::NameDayYear,
         anchored(kName + kSep + QStringLiteral(R"((\d{1,2}))") + kSep + QStringLiteral(R"((\d{2,4}))") + tail), 4},
        {Order::DayNameYear,
         anchored(QStringLiteral(R"((\d{1,2}))") + kSep + kName + kSep + QStringLiteral(R"((\d{2,4}))") + tail), 4},
        {Order::MonthDayYear, anchored(QStringLiteral(R"((\d{1,2})([/-])(\d{1,2})\2(\d{2,4}))") + tail), 5},
        {Order::YearMonthDay, anchored(QStringLiteral(R"((\d{3,4})([/-])(\d{1,2})\2(\d{1,2}))") + tail), 5},
    }};
    return forms;
}

const QRegularExpression& timeAlone() {
    static const QRegularExpression re = anchored(kTime);
    return re;
}

// Reads the four time groups starting at `first`. Returns false when the
// time is out of range; leaves `time` invalid when the groups are absent.
bool readTime(const QRegularExpressionMatch& m, int first, QTime& time) {
    // An absent time is a success, because a date may stand alone.
    if (!m.hasCaptured(first)) return true;
    int h = m.captured(first).toInt();
    const int mi = m.captured(first + 1).toInt();
    const int s = m.hasCaptured(first + 2) ? m.captured(first + 2).toInt() : 0;
    if (m.hasCaptured(first + 3)) {
        if (h < 1 || h > 12) return false;
        const bool pm = m.captured(first + 3).compare(QLatin1String("p"), Qt::CaseInsensitive) == 0;
        // The remainder turns 12 into 0 before the afternoon is added: 12:30 am becomes 0:30,
        // 12:30 pm stays 12:30 and 9 pm becomes 21.
        h = (h % 12) + (pm ? 12 : 0);
    }
    if (h > 23 || mi > 59 || s > 59) return false;
    time = QTime(h, mi, s);
    return true;
}

QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

}  // namespace

std::optional<Moment> parse(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;

    Moment moment;
    const QRegularExpressionMatch tm = timeAlone().match(t);
    if (tm.hasMatch()) {
        // Pattern matched but out of range, such as "25:00": no date form could take it either.
        if (!readTime(tm, 1, moment.time)) return std::nullopt;
        return moment;
    }

    for (const DateForm& form : dateForms()) {
        const QRegularExpressionMatch m = form.re.match(t);
        if (!m.hasMatch()) continue;
        int y = 0, mo = 0, d = 0;
        switch (form.order) {
            case Order::NameDayYear:
                mo = monthFromName(m.captured(1));
                d = m.captured(2).toInt();
                y = yearFromDigits(m.captured(3));
                break;
            case Order::DayNameYear:
                d = m.captured(1).toInt();
                mo = monthFromName(m.captured(2));
                y = yearFromDigits(m.captured(3));
                break;
            case Order::MonthDayYear:
                mo = m.captured(1).toInt();
                d = m.captured(3).toInt();
                y = yearFromDigits(m.captured(4));
                break;
            case Order::YearMonthDay:
                y = yearFromDigits(m.captured(1));
                // Group 2 is the separator, hence the jump from 1 to 3.
                mo = m.captured(3).toInt();
                d = m.captured(4).toInt();
                break;
        }
        moment.date = makeDate(y, mo, d);
        // One check catches an unknown month name (month 0), a year out of range (year 0) and a
        // day such as Feb 30.
        if (!moment.date.isValid()) return std::nullopt;
        // A bad time refuses the whole text; the date is not kept without it.
        if (!readTime(m, form.timeGroup, moment.time)) return std::nullopt;
        return moment;
    }
    return std::nullopt;
}

bool isDate(const QString& text) {
    const auto m = parse(text);
    return m && m->date.isValid();
}

std::optional<QDateTime> parseDateTime(const QString& text) {
    const auto m = parse(text);
    if (!m || !m->date.isValid()) return std::nullopt;
    return QDateTime(m->date, m->time.isValid() ? m->time : QTime(0, 0));
}

QString formatDate(const QDate& d) {
    if (!d.isValid()) return {};
    // The year is padded to four digits, so 987 is written "0987", which parse reads back as 987.
    return monthAbbrev(d.month()) + QLatin1Char(' ') + twoDigits(d.day()) + QStringLiteral(", ") +
           QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
}

QString formatTime(const QTime& t) {
    if (!t.isValid()) return {};
    // Seconds are dropped, not rounded: 09:05:59 gives "09:05".
    return twoDigits(t.hour()) + QLatin1Char(':') + twoDigits(t.minute());
}

QString formatClock(const QDateTime& dt) {
    if (!dt.isValid()) return {};
    const QTime t = dt.time();
    return formatDate(dt.date()) + QLatin1Char(' ') + formatTime(t) + QLatin1Char(':') + twoDigits(t.second());
}

QString formatAlarm(const QDateTime& dt) {
    if (!dt.isValid()) return {};
    return monthAbbrev(dt.date().month()) + QStringLiteral(", ") + twoDigits(dt.date().day()) + QStringLiteral(" at ") +
           formatTime(dt.time());
}

QString formatDateText(const QString& text) {
    const auto m = parse(text);
    if (!m || !m->date.isValid()) return text;
    // A time in the text is lost here: "1/5/2012 9:00" becomes "Jan 05, 2012".
    return formatDate(m->date);
}

QString formatTimeText(const QString& text) {
    const auto m = parse(text);
    // A date beside the time does no harm: "1/5/2012 9:00 PM" gives "21:00".
    if (!m || !m->time.isValid()) return {};
    return formatTime(m->time);
}

long long secondsBetween(const QDateTime& a, const QDateTime& b) {
    const auto secondOfDay = [](const QTime& t) -> long long {
        // Milliseconds are cut from each side before subtracting, so 10:00:00.900 to 10:00:01.100
        // counts as 1 second.
        return t.isValid() ? t.msecsSinceStartOfDay() / 1000 : 0;
    };
    const long long days = (a.date().isValid() && b.date().isValid()) ? a.date().daysTo(b.date()) : 0;
    // From 23:59:50 to 00:00:10 the next day: 86400 + 10 - 86390 = 20. Each day counts 86400
    // seconds, even one on which the clocks change.
    return days * 86400 + secondOfDay(b.time()) - secondOfDay(a.time());
}

QString monthAbbrev(int month) {
    if (month < 1 || month > 12) return {};
    return QLatin1String(kAbbrev[month - 1]).toString();
}

}  // namespace platform::dates
