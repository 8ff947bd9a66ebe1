// The forgiving conversions and the countdown text: one table of cases, run
// as it stands and again under a comma-decimal locale, plus the error box of
// the countdown.

#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>
#include <cstdio>
#include <string>

#include "store/conversions.h"
#include "store/errors.h"
#include "tests/support/fakes.h"

using platform::Variant;

namespace {

// The order of these values matters: describe() uses the number of a value as an index into its
// names array, so a new value needs its name at the same place there, and a branch of its own in
// the switch of runTable().
enum class Fn { Str, Int, Lng, Dbl, Whole, CountDown, Seconds };

// One row shape serves all seven conversions, and fn decides how runTable() reads the Variant
// fields. The small builders below keep the kinds of arg and expected in step with fn, and leave
// fallback at its default except for CountDown.
struct Case {
    Fn fn;
    Variant arg;       // the value converted (a number for Whole/CountDown, a text for Seconds)
    Variant expected;  // the result: a text, or a number
    Variant fallback;  // CountDown's default
};

const Variant kNull = Variant::null();

Case str(Variant v, const char* e) {
    return {Fn::Str, v, Variant(e), {}};
}
Case in(Variant v, int e) {
    return {Fn::Int, v, Variant(e), {}};
}
// The expected value is a long long so that -2147483648LL can be written directly, without first
// passing through a narrower literal.
Case lng(Variant v, long long e) {
    return {Fn::Lng, v, Variant(e), {}};
}
Case dbl(Variant v, double e) {
    return {Fn::Dbl, v, Variant(e), {}};
}
Case whole(double v, double e) {
    return {Fn::Whole, Variant(v), Variant(e), {}};
}
Case countDown(long long s, Variant def, const char* e) {
    return {Fn::CountDown, Variant(s), Variant(e), def};
}
Case seconds(const char* text, int e) {
    return {Fn::Seconds, Variant(text), Variant(e), {}};
}

// Built anew on each call, so the second run also makes its Variants under the German locale. In
// the integer rows halves go to the even neighbour ("2.5" gives 2, "3.5" gives 4), and the range
// check follows the rounding: "32767.5" becomes 32768, too large for 16 bits, so the answer is 0,
// while "-32768.5" rounds to -32768 and still fits.
std::vector<Case> table() {
    // Up to four hex digits read as a signed 16-bit number unless a closing & widens them:
    // "&HFFFF" is -1 but "&HFFFF&" is 65535. Whole numbers are cut toward zero, so -2.7 gives -2.
    // The countdown splits off days, hours and minutes in turn: 90061 is 86400 + 3600 + 60 + 1,
    // hence "1d 1h 1m 1s " with its closing space. At zero or below the fallback is shown instead.
    return {
        // strNoNull
        str(kNull, ""),
        str("   ", ""),
        str("  ab c  ", "ab c"),
        str("\t x\t", "x"),
        str("", ""),
        str(12, "12"),
        str(true, "True"),
        str(false, "False"),
        str(2.5, "2.5"),
        // intNoNull
        in(kNull, 0),
        in("", 0),
        in("abc", 0),
        in(" 42 ", 42),
        in("+7", 7),
        in("2.5", 2),
        in("3.5", 4),
        in("-2.5", -2),
        in("-3.5", -4),
        in("0.5", 0),
        in(".5", 0),
        in("1.5", 2),
        in("5.", 5),
        in("2.6", 3),
        in(1.4999999999999998, 1),
        in(32767.499999999996, 32767),
        in(0.5000000000000001, 1),
        in("-2.6", -3),
        in("32767", 32767),
        in("32767.4", 32767),
        in("32767.5", 0),
        in("32768", 0),
        in("-32768", -32768),
        in("-32768.5", -32768),
        in("-32769", 0),
        in("1e2", 100),
        in("1E+2", 100),
        in("1e", 0),
        in("e3", 0),
        in(".", 0),
        in("1,5", 0),
        in("1.5.", 0),
        in("- 1", 0),
        in("TRUE", 0),
        in("false", 0),
        in(true, -1),
        in(false, 0),
        in(2.5, 2),
        in(40000, 0),
        // lngNoNull
        lng(kNull, 0),
        lng("", 0),
        lng("12583104", 12583104),
        lng("&H00C000C0&", 12583104),
        lng("&HFF", 255),
        lng("&Hff", 255),
        lng("&HFFFF", -1),
        lng("&HFFFF&", 65535),
        lng("&H8000", -32768),
        lng("&H7FFF", 32767),
        lng("&H8000&", 32768),
        lng("&H10000", 65536),
        lng("&H80000000", -2147483648LL),
        lng("&HFFFFFFFF", -1),
        lng("&H100000000", 0),
        lng("&HFFxyz", 255),
        lng("&H", 0),
        lng("&Hxyz", 0),
        lng("&h10", 0),
        lng(" &H10", 0),
        lng("1.5", 2),
        lng("2.5", 2),
        lng("-2.5", -2),
        lng("2147483647", 2147483647),
        lng("2147483647.5", 0),
        lng("2147483646.5", 2147483646),
        lng("2147483648", 0),
        lng("-2147483648", -2147483648LL),
        lng("-2147483649", 0),
        lng(true, -1),
        lng("TRUE", 0),
        lng("1e3", 1000),
        lng(" 1e3 ", 1000),
        lng("abc", 0),
        lng(Variant::dateTime(QDate(2012, 1, 5), QTime()), 0),
        lng(12583104, 12583104),
        lng("&H100000001", 0),
        lng("&H1FFFFFFFF", 0),
        // Doubles are read by value, not through their 15-digit text.
        lng(1.4999999999999998, 1),
        lng(2.5000000000000004, 3),
        lng(-1.4999999999999998, -1),
        lng(2147483647.4999998, 2147483647),
        // dblNoNull
        dbl("1.5", 1.5),
        dbl("x", 0),
        dbl(kNull, 0),
        dbl(" -.5e1 ", -5),
        dbl("1e400", 0),
        dbl("1,5", 0),
        dbl(true, -1),
        dbl(0.25, 0.25),
        // dblWholeNumber
        whole(0.999988425925926, 0),
        whole(1.0 / 86400, 0),
        whole(24855.13, 24855),
        whole(-2.7, -2),
        whole(3.0, 3),
        // strPrintCountDownHours
        countDown(-5, "done", "done"),
        countDown(-1, 5, "5"),
        countDown(0, "zZZzz", "zZZzz"),
        countDown(1, "x", "0d 0h 0m 1s "),
        countDown(60, "x", "0d 0h 1m 0s "),
        countDown(3599, "x", "0d 0h 59m 59s "),
        countDown(3600, "x", "0d 1h 0m 0s "),
        countDown(86399, "x", "0d 23h 59m 59s "),
        countDown(86400, "x", "1d 0h 0m 0s "),
        countDown(90061, "x", "1d 1h 1m 1s "),
        countDown(2147483647, "x", "24855d 3h 14m 7s "),
        // lngReturnSeconds
        seconds("Jan 05, 2012 09:00:07", 7),
        seconds("Jan 05, 2012 09:00:59", 59),
        seconds("9:00:07", 7),
        seconds("Jan 05, 2012", 0),
        seconds("", 0),
        seconds("abc", 0),
    };
}

std::string describe(const Case& c) {
    static const char* const names[] = {"strNoNull",       "intNoNull",      "lngNoNull",
                                        "dblNoNull",       "dblWholeNumber", "strPrintCountDownHours",
                                        "lngReturnSeconds"};
    // Null is printed bare and other values in quotes, so a failing row tells Null, an empty text
    // and the text "Null" apart.
    const QString arg = c.arg.isNull() ? QStringLiteral("Null") : QLatin1Char('"') + c.arg.text() + QLatin1Char('"');
    return std::string(names[int(c.fn)]) + "(" + arg.toStdString() + ")";
}

// The checks are EXPECT, not ASSERT, so one failing row doesn't hide the rows after it. The caller
// also gets control back, which the locale test needs to restore its settings.
void runTable() {
    for (const Case& c : table()) {
        SCOPED_TRACE(describe(c));
        switch (c.fn) {
            case Fn::Str:
                EXPECT_EQ(strNoNull(c.arg), c.expected.textValue());
                break;
            case Fn::Int: {
                const int16_t r = intNoNull(c.arg);
                EXPECT_EQ(r, c.expected.longValue());
                break;
            }
            case Fn::Lng: {
                const int32_t r = lngNoNull(c.arg);
                EXPECT_EQ(r, c.expected.longValue());
                break;
            }
            case Fn::Dbl:
                // This check allows a few units in the last place, as parsed decimals may need.
                // The whole-number check below is exact, because its results have no fraction.
                EXPECT_DOUBLE_EQ(dblNoNull(c.arg), c.expected.doubleValue());
                break;
            case Fn::Whole:
                EXPECT_EQ(dblWholeNumber(c.arg.doubleValue()), c.expected.doubleValue());
                break;
            case Fn::CountDown:
                // The cast to int32_t loses nothing, since the largest row is 2147483647, the top
                // of that range.
                EXPECT_EQ(strPrintCountDownHours(int32_t(c.arg.longValue()), c.fallback), c.expected.textValue());
                break;
            case Fn::Seconds:
                EXPECT_EQ(lngReturnSeconds(c.arg.textValue()), c.expected.longValue());
                break;
        }
    }
}

TEST(Conversions, Table) {
    runTable();
}

// The C library and Qt keep separate locales, so both are switched. A conversion that followed
// either one would then read "1,5" as a number or fail on "1.5", and a row of the table would show
// it.
TEST(Conversions, TableUnderACommaDecimalLocale) {
    // With a null second argument setlocale() just reports the current locale. The name is copied
    // into a string because a later setlocale() call may overwrite the buffer it returns.
    const std::string savedC = std::setlocale(LC_ALL, nullptr);
    // A failed setlocale() changes nothing, so the test can leave here with nothing to restore.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    const QLocale savedQt;
    QLocale::setDefault(QLocale(QLocale::German));
    // The locale really reads and writes a decimal comma.
    char buf[16];
    // Without this proof the table could pass simply because the switch had no effect.
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    EXPECT_STREQ(buf, "1,5");
    EXPECT_EQ(QLocale().toString(1.5), "1,5");

    runTable();

    // Both settings hold for the whole process, so tests that run later would inherit the German
    // locale if they were not put back.
    QLocale::setDefault(savedQt);
    std::setlocale(LC_ALL, savedC.c_str());
}

// A Null default is harmless while time remains: 90061 seconds gives the normal text and no box.
// At 0 or -5 the default is needed, turning Null into a text raises error 94, and the function
// shows the box itself and returns an empty text instead of throwing.
TEST(Conversions, CountDownWithANullDefaultShowsItsErrorBoxOnlyWhenTheDefaultIsUsed) {
    testing_support::TestEnv env(false);
    struct Row {
        int32_t seconds;
        const char* text;
        bool box;
    };
    for (const Row& r :
         {Row{0, "", true}, Row{-5, "", true}, Row{90061, "1d 1h 1m 1s ", false}, Row{1, "0d 0h 0m 1s ", false}}) {
        SCOPED_TRACE(r.seconds);
        // Boxes pile up in the fake dialogs, so the list is emptied to let the size check count
        // those of this row alone.
        env.dialogs.shown.clear();
        EXPECT_EQ(strPrintCountDownHours(r.seconds, Variant::null()), r.text);
        // ASSERT leaves the test on a wrong count, which keeps shown[0] below from reading an
        // empty list.
        ASSERT_EQ(env.dialogs.shown.size(), r.box ? 1u : 0u);
        if (!r.box) continue;
        const platform::MessageBox& box = env.dialogs.shown[0].box;
        EXPECT_EQ(box.text, "strPrintCountDownHours\n94\nInvalid use of Null");
        EXPECT_EQ(box.title, "");
        EXPECT_EQ(box.buttons, platform::Buttons::Ok);
        EXPECT_EQ(box.icon, platform::Icon::None);
    }
}

// errorText() joins the routine name, the error number and the description with line breaks, and
// showError() puts the same text in its box. The last argument of showError() decides just the
// title: "ERROR" for true, empty for false.
TEST(Errors, TitledAndUntitledBoxes) {
    testing_support::TestEnv env(false);
    const platform::RuntimeError e(platform::err::Overflow, QStringLiteral("Overflow"));
    EXPECT_EQ(errorText(QStringLiteral("subSomething"), e), "subSomething\n6\nOverflow");
    showError(QStringLiteral("subSomething"), e, true);
    showError(QStringLiteral("subOther"), e, false);
    // The count must hold before both entries are read by index.
    ASSERT_EQ(env.dialogs.shown.size(), 2u);
    EXPECT_EQ(env.dialogs.shown[0].box.text, "subSomething\n6\nOverflow");
    EXPECT_EQ(env.dialogs.shown[0].box.title, "ERROR");
    EXPECT_EQ(env.dialogs.shown[1].box.text, "subOther\n6\nOverflow");
    EXPECT_EQ(env.dialogs.shown[1].box.title, "");
    for (const auto& shown : env.dialogs.shown) {
        EXPECT_EQ(shown.box.buttons, platform::Buttons::Ok);
        EXPECT_EQ(shown.box.icon, platform::Icon::None);
    }
}

}  // namespace
