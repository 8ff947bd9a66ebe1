// Date and time texts: what a person may type, what the program writes, and
// that everything written reads back as the same moment.

#include <gtest/gtest.h>

#include <QTimeZone>

#include "platform/dates.h"

namespace dates = platform::dates;

namespace {

struct TypedDate {
    const char* text;
    const char* expected;  // "mmm dd, yyyy", or nullptr when the text names no date
};

// Every row goes through isDate, parseDateTime and formatDateText, which must agree on whether the
// text names a date. All-number dates with the year last read month first, so "1/5/2012" is Jan 05
// and "13/5/2012" is refused, not swapped to day first.
TEST(DatesParse, TypedTextsAsDates) {
    // Two-digit years split between 29 and 30: "1/5/29" gives 2029 and "1/5/30" gives 1930.
    // Written-out years run from 100 to 9999, so "Jan 05, 0099" and "Jan 05, 99999" both fail. A
    // bad time spoils a good date too, as in "Jan 05, 2012 25:00".
    const TypedDate cases[] = {
        {"Jan 05, 2012", "Jan 05, 2012"},
        {"jan 5 2012", "Jan 05, 2012"},
        {"Jan 5, 2012", "Jan 05, 2012"},
        {"JANUARY 5, 2012", "Jan 05, 2012"},
        {"January 5, 2012", "Jan 05, 2012"},
        {"5 Jan 2012", "Jan 05, 2012"},
        {"05-Jan-2012", "Jan 05, 2012"},
        {"1/5/2012", "Jan 05, 2012"},
        {"1-5-2012", "Jan 05, 2012"},
        {"2012-01-05", "Jan 05, 2012"},
        {"2012/01/05", "Jan 05, 2012"},
        {"  Jan 05, 2012\t ", "Jan 05, 2012"},
        {"1/5/12", "Jan 05, 2012"},
        {"1/5/29", "Jan 05, 2029"},
        {"1/5/30", "Jan 05, 1930"},
        {"1/5/99", "Jan 05, 1999"},
        {"1/5/00", "Jan 05, 2000"},
        {"Dec 31, 1999 23:59:59", "Dec 31, 1999"},
        {"Jan 05, 2012 09:00", "Jan 05, 2012"},
        {"1/5/2012 9:00 PM", "Jan 05, 2012"},
        {"2012-01-05 09:00:00 am", "Jan 05, 2012"},
        {"sep 30 2012", "Sep 30, 2012"},
        {"september 30 2012", "Sep 30, 2012"},
        {"Feb 29, 2012", "Feb 29, 2012"},
        {"Feb 29, 2000", "Feb 29, 2000"},
        {"Jan 01, 100", "Jan 01, 0100"},
        {"Jan 01, 0100", "Jan 01, 0100"},
        {"Dec 31, 9999", "Dec 31, 9999"},
        // no date
        {"Feb 30, 2012", nullptr},
        {"Feb 29, 2011", nullptr},
        {"Feb 29, 1900", nullptr},
        {"Apr 31, 2012", nullptr},
        {"Jan 00, 2012", nullptr},
        {"9:00", nullptr},
        {"09:00:00", nullptr},
        {"9:00 pm", nullptr},
        {"", nullptr},
        {"   ", nullptr},
        {"abc", nullptr},
        {"12300", nullptr},
        {"13/45/2012", nullptr},
        {"13/5/2012", nullptr},
        {"0/5/2012", nullptr},
        {"Jan 05, 99999", nullptr},
        {"Jan 05, 0099", nullptr},
        {"Jan 05, 9", nullptr},
        {"Foo 05, 2012", nullptr},
        {"Jan 05, 2012 9:00 xyz", nullptr},
        {"Jan 05, 2012 25:00", nullptr},
        {"Jan 05, 2012 13:00 PM", nullptr},
        {"Jan 05, 2012 0:00 AM", nullptr},
        {"Jan 05, 2012 9:60", nullptr},
        {"Jan 05, 2012 9:00:60", nullptr},
        {"1/5-2012", nullptr},
        {"Jan 05", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        const bool expectDate = c.expected != nullptr;
        EXPECT_EQ(dates::isDate(text), expectDate);
        // A bare time such as "9:00" must come back empty here, although parse accepts the same
        // text in TimesOfDay.
        EXPECT_EQ(dates::parseDateTime(text).has_value(), expectDate);
        if (expectDate) {
            // Only the date is kept: "Dec 31, 1999 23:59:59" becomes "Dec 31, 1999".
            EXPECT_EQ(dates::formatDateText(text), QString::fromUtf8(c.expected));
        } else {
            // Unchanged includes the blanks: three spaces come back as three spaces, not trimmed
            // to nothing.
            EXPECT_EQ(dates::formatDateText(text), text) << "a non-date comes back unchanged";
        }
    }
}

// A row has three possible outcomes: refused (named is false), a date without a time (named is
// true, h is -1), or a moment with a time of day.
struct TypedMoment {
    const char* text;
    bool named;   // parse gives a moment at all
    int h, m, s;  // the time, or -1 when the text holds none
};

// With am or pm the hour must be 1 to 12, and 12 counts as zero before pm adds 12: "12:00 am" is
// 0:00, "12:30 PM" stays 12:30, "9:00 pm" is 21:00. That is why "13:00 pm" and "0:30 am" are
// refused. Minutes need two digits, so "1:2" is no time.
TEST(DatesParse, TimesOfDay) {
    const TypedMoment cases[] = {
        {"9:00", true, 9, 0, 0},
        {"09:00:00", true, 9, 0, 0},
        {"9:00:07", true, 9, 0, 7},
        {"9:00 pm", true, 21, 0, 0},
        {"9:00PM", true, 21, 0, 0},
        {"12:00 am", true, 0, 0, 0},
        {"12:30 PM", true, 12, 30, 0},
        {"09:00:00 am", true, 9, 0, 0},
        {"0:00", true, 0, 0, 0},
        {"23:59:59", true, 23, 59, 59},
        {" 7:05 ", true, 7, 5, 0},
        {"Jan 05, 2012", true, -1, -1, -1},
        {"Jan 05, 2012 09:00:07", true, 9, 0, 7},
        {"5 Jan 2012 11:15 pm", true, 23, 15, 0},
        {"24:00", false, 0, 0, 0},
        {"9:60", false, 0, 0, 0},
        {"13:00 pm", false, 0, 0, 0},
        {"0:30 am", false, 0, 0, 0},
        {"ab:cd", false, 0, 0, 0},
        {"12300", false, 0, 0, 0},
        {"9:00 xyz", false, 0, 0, 0},
        {"1:2", false, 0, 0, 0},
        {"9", false, 0, 0, 0},
        {"Feb 30, 2012 09:00", false, 0, 0, 0},  // no date and no time either
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto m = dates::parse(QString::fromUtf8(c.text));
        // This has to be an ASSERT, because m is dereferenced below and an empty optional must not
        // be. A failure ends the test, so later rows are not tried.
        ASSERT_EQ(m.has_value(), c.named);
        // In refused rows the zeros for h, m and s are only fillers and are not compared.
        if (!c.named) continue;
        // A missing time stays an invalid QTime, which keeps "Jan 05, 2012" distinct from a text
        // that really says midnight, like "0:00".
        if (c.h < 0) {
            EXPECT_FALSE(m->time.isValid());
        } else {
            EXPECT_EQ(m->time, QTime(c.h, c.m, c.s));
        }
    }
}

// parse leaves a missing time invalid, but parseDateTime fills it with 00:00. It does not do the
// same for a missing date: "21:30" alone gives no value.
TEST(DatesParse, DateTimeDefaultsToMidnight) {
    EXPECT_EQ(dates::parseDateTime("Jan 05, 2012"), QDateTime(QDate(2012, 1, 5), QTime(0, 0)));
    EXPECT_EQ(dates::parseDateTime("Jan 05, 2012 21:30:15"), QDateTime(QDate(2012, 1, 5), QTime(21, 30, 15)));
    EXPECT_FALSE(dates::parseDateTime("21:30").has_value());
}

TEST(DatesFormat, WrittenForms) {
    const QDateTime dt(QDate(2012, 1, 5), QTime(9, 0, 7));
    EXPECT_EQ(dates::formatDate(dt.date()), "Jan 05, 2012");
    // Seconds are cut off, not rounded, so 9:05:59 is still 09:05.
    EXPECT_EQ(dates::formatTime(QTime(9, 5, 59)), "09:05");
    EXPECT_EQ(dates::formatTime(QTime(23, 0)), "23:00");
    EXPECT_EQ(dates::formatClock(dt), "Jan 05, 2012 09:00:07");
    // The alarm form has its comma after the month and leaves out both the year and the seconds.
    EXPECT_EQ(dates::formatAlarm(dt), "Jan, 05 at 09:00");
    // Years are padded to four digits. The parser accepts "0100" as the year 100, so the padded
    // text can be read back.
    EXPECT_EQ(dates::formatDate(QDate(100, 3, 1)), "Mar 01, 0100");
    EXPECT_EQ(dates::formatDate(QDate(999, 12, 31)), "Dec 31, 0999");
    // The names are spelled out in English, so abbreviations taken from the system's language
    // would fail here on a machine set to another one.
    const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(dates::monthAbbrev(m), names[m - 1]);
}

// Whatever the program writes must read back as the same moment.
TEST(DatesRoundTrip, EveryMonthEverySecondAndTheYearLimits) {
    std::vector<QDateTime> moments;
    for (int m = 1; m <= 12; ++m) {
        // First days of the months take hours 0 to 11 and last days take hours 12 to 23, so the
        // two lines together cover each hour of the day. For m = 12 they add Dec 1 at 00:00 plus
        // 11 hours and Dec 31 at 23:48:12.
        moments.emplace_back(QDate(2013, m, 1), QTime(m - 1, 0, 0));
        moments.emplace_back(QDate(2013, m, QDate(2013, m, 1).daysInMonth()), QTime(m + 11, m * 4, m));
    }
    for (int s = 0; s < 60; ++s) moments.emplace_back(QDate(2012, 1, 5), QTime(9, 0, s));
    moments.emplace_back(QDate(100, 1, 1), QTime(0, 0, 0));
    moments.emplace_back(QDate(9999, 12, 31), QTime(23, 59, 59));
    // 2013 is not a leap year, so the loop above ends February on the 28th and the leap day has to
    // be added by hand.
    moments.emplace_back(QDate(2012, 2, 29), QTime(12, 0, 0));
    for (const QDateTime& dt : moments) {
        SCOPED_TRACE(dt.toString(Qt::ISODate).toStdString());
        const QString clock = dates::formatClock(dt);
        // The clock form carries date and time down to the second, so the whole moment can be
        // compared. The date and time forms below each lose a part and are checked only for what
        // they keep.
        EXPECT_EQ(dates::parseDateTime(clock), dt) << clock.toStdString();
        const auto date = dates::parse(dates::formatDate(dt.date()));
        ASSERT_TRUE(date.has_value());
        EXPECT_EQ(date->date, dt.date());
        const auto time = dates::parse(dates::formatTime(dt.time()));
        ASSERT_TRUE(time.has_value());
        // The expected time is rebuilt from hour and minute because formatTime drops the seconds:
        // 23:59:59 is written "23:59" and reads back as 23:59:00.
        EXPECT_EQ(time->time, QTime(dt.time().hour(), dt.time().minute()));
        // A text already in the written form must pass through formatDateText unchanged, so
        // formatting twice does no harm.
        EXPECT_EQ(dates::formatDateText(dates::formatDate(dt.date())), dates::formatDate(dt.date()));
    }
}

// Unlike formatDateText, which hands back a text it can't read, formatTimeText answers with an
// empty string. A date without a time also gives an empty string, not "00:00".
TEST(DatesFormat, TimeTexts) {
    const std::pair<const char*, const char*> cases[] = {
        {"12:30", "12:30"},
        {"7:05", "07:05"},
        {"07:05:59", "07:05"},
        {"0:00", "00:00"},
        {"23:59", "23:59"},
        {"9:00 pm", "21:00"},
        {"Jan 05, 2012 09:00:07", "09:00"},
        {"12300", ""},
        {"ab:cd", ""},
        {"24:30", ""},
        {"12:60", ""},
        {"1:2", ""},
        {"", ""},
        {"Jan 05, 2012", ""},
        {"9", ""},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(dates::formatTimeText(QString::fromUtf8(text)), QString::fromUtf8(expected));
    }
}

TEST(DatesArithmetic, SecondsBetweenIsWallClock) {
    struct Case {
        QDateTime a, b;
        long long seconds;
    };
    // The result is b minus a, negative when b is earlier. Milliseconds are dropped from each side
    // before subtracting: 09:00:00.999 to 09:00:01.001 is 2 ms apart yet counts as 1, while
    // 09:00:00 to 09:00:00.999 counts as 0. The 367 days are the 366 of leap year 2012 plus Dec
    // 31, 2011.
    const Case cases[] = {
        {{QDate(2012, 1, 5), QTime(23, 59, 59)}, {QDate(2012, 1, 6), QTime(0, 0, 1)}, 2},
        {{QDate(2012, 1, 6), QTime(0, 0, 1)}, {QDate(2012, 1, 5), QTime(23, 59, 59)}, -2},
        {{QDate(2012, 2, 28), QTime(12, 0)}, {QDate(2012, 3, 1), QTime(12, 0)}, 2 * 86400},
        {{QDate(2011, 2, 28), QTime(12, 0)}, {QDate(2011, 3, 1), QTime(12, 0)}, 86400},
        {{QDate(2011, 12, 31), QTime(0, 0)}, {QDate(2013, 1, 1), QTime(0, 0)}, 367LL * 86400},
        {{QDate(2012, 1, 5), QTime(9, 0, 0, 999)}, {QDate(2012, 1, 5), QTime(9, 0, 1, 1)}, 1},
        {{QDate(2012, 1, 5), QTime(9, 0, 0)}, {QDate(2012, 1, 5), QTime(9, 0, 0, 999)}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(dates::formatClock(c.a).toStdString() + " -> " + dates::formatClock(c.b).toStdString());
        EXPECT_EQ(dates::secondsBetween(c.a, c.b), c.seconds);
    }
}

TEST(DatesArithmetic, ADstChangeDayStillHas86400Seconds) {
    const QTimeZone berlin("Europe/Berlin");
    if (!berlin.isValid()) GTEST_SKIP() << "no time zone data for Europe/Berlin";
    // Clocks went forward on Mar 25, 2012 and back on Oct 28, 2012.
    const QDateTime springA(QDate(2012, 3, 25), QTime(0, 0), berlin);
    const QDateTime springB(QDate(2012, 3, 26), QTime(0, 0), berlin);
    // secsTo counts time that really passed, 82800 seconds on this day. If the zone data lacked
    // the change, both ways of counting would agree and the next check would prove nothing.
    ASSERT_EQ(springA.secsTo(springB), 23 * 3600) << "the fixture must be a short day";
    EXPECT_EQ(dates::secondsBetween(springA, springB), 86400);
    const QDateTime autumnA(QDate(2012, 10, 28), QTime(0, 0), berlin);
    const QDateTime autumnB(QDate(2012, 10, 28), QTime(23, 0), berlin);
    ASSERT_EQ(autumnA.secsTo(autumnB), 24 * 3600);
    // Midnight to 23:00 takes 24 real hours because one hour is repeated, but the clock readings
    // differ by only 23.
    EXPECT_EQ(dates::secondsBetween(autumnA, autumnB), 23 * 3600);
}

}  // namespace
