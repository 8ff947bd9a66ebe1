#include "store/conversions.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "platform/dates.h"
#include "store/errors.h"

using platform::RuntimeError;

namespace {

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Blanks, an optional sign, digits with an optional point and fraction (at
// least one digit in all), an optional exponent, blanks.
bool countsAsNumber(const QString& s) {
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n && isBlank(s[i])) ++i;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) ++i;
    int digits = 0;
    while (i < n && isDigit(s[i])) ++i, ++digits;
    if (i < n && s[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && isDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) ++i;
        int expDigits = 0;
        while (i < n && isDigit(s[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    while (i < n && isBlank(s[i])) ++i;
    return i == n;
}

QString trimBlanks(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.mid(b, e - b);
}

// The value as a double when it counts as a number, the way the integer and
// double conversions read it: the flag words become 0 and -1. nullopt when
// it does not count, is out of range or is no finite number.
std::optional<double> numericValue(const Variant& v) {
    if (v.isNull()) return std::nullopt;
    const QString form = v.text();
    if (form.isEmpty()) return std::nullopt;
    if (!v.isNumeric() && !countsAsNumber(form)) return std::nullopt;
    // Numbers and flags are read by value: their text form has only 15
    // digits, which can move a value across a rounding half.
    if (v.kind() == Variant::Kind::Double) {
        if (!std::isfinite(v.doubleValue())) return std::nullopt;
        return v.doubleValue();
    }
    if (v.isNumeric()) return double(v.longValue());
    QString s = strNoNull(v);
    if (s.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) s = QStringLiteral("0");
    if (s.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) s = QStringLiteral("-1");
    if (s.startsWith(QLatin1Char('+'))) s.remove(0, 1);
    const std::string bytes = s.toStdString();
    double d = 0;
    const auto [end, ec] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), d);
    if (ec != std::errc() || end != bytes.data() + bytes.size() || !std::isfinite(d)) return std::nullopt;
    return d;
}

// Nearest whole number, a half going to the even one.
double roundHalfEven(double x) {
    const double f = std::floor(x);
    const double diff = x - f;
    if (diff > 0.5) return f + 1;
    if (diff < 0.5) return f;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

std::optional<long long> roundedInRange(const Variant& v, double lo, double hi) {
    const auto d = numericValue(v);
    if (!d) return std::nullopt;
    const double r = roundHalfEven(*d);
    if (r < lo || r > hi) return std::nullopt;
    return static_cast<long long>(r);
}

int hexDigit(QChar c) {
    if (isDigit(c)) return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f')) return c.unicode() - 'a' + 10;
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F')) return c.unicode() - 'A' + 10;
    return -1;
}

// "&H..." after the prefix: up to FFFF a 16-bit value unless "&" follows the
// digits, up to FFFFFFFF a 32-bit one, anything larger or no digits 0.
int32_t hexValue(const QString& s) {
    qsizetype i = 2;
    unsigned long long value = 0;
    int digits = 0;
    for (; i < s.size(); ++i) {
        const int h = hexDigit(s[i]);
        if (h < 0) break;
        value = value * 16 + unsigned(h);
        if (value > 0xFFFFFFFFull) return 0;
        ++digits;
    }
    if (digits == 0) return 0;
    const bool ampersand = i < s.size() && s[i] == QLatin1Char('&');
    if (value <= 0xFFFF && !ampersand) return static_cast<int16_t>(static_cast<uint16_t>(value));
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

}  // namespace

QString strNoNull(const Variant& varValue) {
    try {
        if (varValue.isNull()) return {};
        const QString form = varValue.text();
        if (form.isEmpty()) return {};
        return trimBlanks(form);
    } catch (const std::exception&) {
        return {};
    }
}

int16_t intNoNull(const Variant& varValue) {
    try {
        const auto r = roundedInRange(varValue, -32768.0, 32767.0);
        return r ? static_cast<int16_t>(*r) : int16_t(0);
    } catch (const std::exception&) {
        return 0;
    }
}

int32_t lngNoNull(const Variant& varValue) {
    try {
        if (varValue.isNull()) return 0;
        const QString form = varValue.text();
        if (form.isEmpty()) return 0;
        if (form.startsWith(QLatin1String("&H"))) return hexValue(form);
        const auto r = roundedInRange(varValue, -2147483648.0, 2147483647.0);
        return r ? static_cast<int32_t>(*r) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

double dblNoNull(const Variant& varValue) {
    try {
        return numericValue(varValue).value_or(0.0);
    } catch (const std::exception&) {
        return 0;
    }
}

double dblWholeNumber(const double& dblValue) {
    return std::trunc(dblValue);
}

QString strPrintCountDownHours(const int32_t& lngSeconds, const Variant& varDefault) {
    try {
        // The default's text is needed only when no time is left.
        if (lngSeconds < 0) return varDefault.text();
        const long long total = lngSeconds;
        const auto days = static_cast<long long>(dblWholeNumber(double(total) / 86400.0));
        long long rest = total - days * 86400;
        const long long hours = rest / 3600;
        rest -= hours * 3600;
        const long long minutes = rest / 60;
        const long long seconds = rest - minutes * 60;
        if (days == 0 && hours == 0 && minutes == 0 && seconds == 0) return varDefault.text();
        return QStringLiteral("%1d %2h %3m %4s ").arg(days).arg(hours).arg(minutes).arg(seconds);
    } catch (const RuntimeError& e) {
        showError(QStringLiteral("strPrintCountDownHours"), e, false);
        return {};
    }
}

int32_t lngReturnSeconds(const QString& strDateTime) {
    try {
        const auto m = platform::dates::parse(strDateTime);
        if (m && m->time.isValid()) return m->time.second();
    } catch (const std::exception&) {
    }
    return 0;
}
