// The value rules of the database layer: a Yes/No field stores -1 or 0, a
// whole-number field refuses what does not fit its range, a Date/Time field
// stores one text form, and a stored value that breaks its kind reads as stored.

#include "platform/dbvalues.h"

#include <QHash>
#include <QLocale>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/dates.h"

namespace platform::db {

namespace {

// Marked noreturn so that callers can end a switch case or a failed check with it, with no break
// or dummy return after it.
[[noreturn]] void raiseTypeMismatch() {
    throw RuntimeError(err::TypeMismatch, QStringLiteral("Type mismatch"));
}

[[noreturn]] void raiseOverflow() {
    throw RuntimeError(err::Overflow, QStringLiteral("Overflow"));
}

// Picks the stored form by length: 19 for date and time, 10 for a date, 8 for a time. A text of
// the right length that is no real date, such as "2024-02-30", is not refused there but goes on to
// dates::parse like a text of other length, and comes back as plain text if that fails too.
Variant readDateText(const QString& s) {
    if (s.size() == 19 && s[10] == QLatin1Char(' ')) {
        const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
        const QTime t = QTime::fromString(s.mid(11), QStringLiteral("HH:mm:ss"));
        if (d.isValid() && t.isValid()) return Variant::dateTime(d, t);
    } else if (s.size() == 10) {
        const QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
        // The missing half is passed as an invalid QTime here, and as an invalid QDate for a time
        // alone, so a date without a time stays distinct from midnight.
        if (d.isValid()) return Variant::dateTime(d, QTime());
    } else if (s.size() == 8) {
        const QTime t = QTime::fromString(s, QStringLiteral("HH:mm:ss"));
        if (t.isValid()) return Variant::dateTime(QDate(), t);
    }
    if (const auto m = dates::parse(s)) return Variant::dateTime(m->date, m->time);
    return Variant(s);  // not a date: shown as stored
}

// Reads with the C locale, so the decimal sign is a point whatever the user's settings. Blanks
// around the number are dropped; nullopt means the text is not a number as a whole.
std::optional<double> numberFromText(const QString& text) {
    bool ok = false;
    const double d = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok) return std::nullopt;
    return d;
}

// Bool and Long are only checked against the range. Double and numeric text are rounded first and
// checked afterwards: for Int16, 32767.4 becomes 32767 and fits, while 32767.5 becomes 32768 and
// overflows. Null, dates and other text raise a type mismatch.
long long wholeNumber(const Variant& v, long long lo, long long hi) {
    double d = 0;
    switch (v.kind()) {
        case Variant::Kind::Bool:
        case Variant::Kind::Long:
            if (v.longValue() < lo || v.longValue() > hi) raiseOverflow();
            return v.longValue();
        case Variant::Kind::Double:
            d = v.doubleValue();
            break;
        case Variant::Kind::Text: {
            const auto n = numberFromText(v.textValue());
            if (!n) raiseTypeMismatch();
            d = *n;
            break;
        }
        default:
            raiseTypeMismatch();
    }
    d = std::nearbyint(d);  // halves to even, as the platform rounds
    // NaN compares false with both limits, so only the isfinite test stops it. The cast below is
    // defined only for a value inside the range of long long, so it must come after this check.
    if (!std::isfinite(d) || d < double(lo) || d > double(hi)) raiseOverflow();
    return static_cast<long long>(d);
}

}  // namespace

// Cuts the type at its first bracket, so "text(50)" is looked up as "TEXT". With a null pointer
// the column keeps the kind it had, and a type not in the table gives Any.
void parseDeclared(const char* declared, Column& col) {
    if (!declared) return;
    const QString d = QString::fromUtf8(declared).trimmed().toUpper();
    const qsizetype paren = d.indexOf(QLatin1Char('('));
    const QString base = (paren < 0 ? d : d.left(paren)).trimmed();
    static const QHash<QString, FieldKind> kinds = {
        {QStringLiteral("YESNO"), FieldKind::YesNo},       {QStringLiteral("SMALLINT"), FieldKind::Int16},
        {QStringLiteral("INTEGER"), FieldKind::Int32},     {QStringLiteral("TEXT"), FieldKind::Text},
        {QStringLiteral("DATETIME"), FieldKind::DateTime},
    };
    col.kind = kinds.value(base, FieldKind::Any);
}

// The one place that makes the text form; toStored uses it for Any, Text and DateTime columns, so
// a given date is stored alike in all three.
QString storedDateText(const QDate& d, const QTime& t) {
    return Variant::dateTime(d, t).text();
}

Variant readAs(const Column& col, const Variant& v) {
    if (v.isNull()) return v;
    switch (col.kind) {
        case FieldKind::Any:
            return v;
        case FieldKind::YesNo:
            if (v.kind() == Variant::Kind::Text) {
                // Any number but zero reads as true, so a 1 and a -1 both count as Yes. Text that
                // is no number is returned untouched.
                if (const auto d = numberFromText(v.textValue())) return Variant(*d != 0);
                return v;
            }
            return Variant(v.doubleValue() != 0);
        case FieldKind::Int16:
        case FieldKind::Int32:
            if (v.kind() == Variant::Kind::Text) {
                bool ok = false;
                // Only a whole number converts: "12" reads as 12, but "12.5" stays text. No range
                // is checked on reading, not even for Int16.
                const long long n = v.textValue().trimmed().toLongLong(&ok);
                return ok ? Variant(n) : v;
            }
            return v;
        case FieldKind::Text:
            return v.kind() == Variant::Kind::Text ? v : Variant(v.text());
        case FieldKind::DateTime:
            return v.kind() == Variant::Kind::Text ? readDateText(v.textValue()) : v;
    }
    return v;
}

// The strict side of the pair: where readAs lets a misfit through, this raises. Null passes for
// every kind.
Variant toStored(const Column& col, const Variant& v) {
    if (v.isNull()) return v;
    switch (col.kind) {
        case FieldKind::Any:
            // Without a kind to go by, only Bool and Date are converted, to the number and the
            // text form that typed columns use.
            if (v.kind() == Variant::Kind::Bool) return Variant(v.longValue());
            if (v.kind() == Variant::Kind::Date) return Variant(storedDateText(v.date(), v.time()));
            return v;
        case FieldKind::YesNo:
            switch (v.kind()) {
                case Variant::Kind::Bool:
                case Variant::Kind::Long:
                case Variant::Kind::Double:
                    // Any number but zero is stored as -1, so 5 and 0.5 both become -1.
                    return Variant(static_cast<long long>(v.doubleValue() != 0 ? -1 : 0));
                case Variant::Kind::Text: {
                    const QString t = v.textValue().trimmed();
                    // The words are tried before the number, ignoring case and outer blanks: "Yes"
                    // gives -1, "0" gives 0 and "maybe" is a type mismatch.
                    for (const char* yes : {"true", "yes", "on"})
                        if (t.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0) return Variant(-1LL);
                    for (const char* no : {"false", "no", "off"})
                        if (t.compare(QLatin1String(no), Qt::CaseInsensitive) == 0) return Variant(0LL);
                    if (const auto d = numberFromText(t)) return Variant(static_cast<long long>(*d != 0 ? -1 : 0));
                    raiseTypeMismatch();
                }
                default:
                    raiseTypeMismatch();
            }
        case FieldKind::Int16:
            return Variant(wholeNumber(v, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
        case FieldKind::Int32:
            return Variant(wholeNumber(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
        case FieldKind::Text: {
            const QString t = v.kind() == Variant::Kind::Date ? storedDateText(v.date(), v.time()) : v.text();
            // A declared length is for typing to keep to: a value that came
            // from the file (or from another program) is written back whole.
            return Variant(t);
        }
        case FieldKind::DateTime: {
            QDate d;
            QTime t;
            if (v.kind() == Variant::Kind::Date) {
                d = v.date();
                t = v.time();
            } else if (v.kind() == Variant::Kind::Text) {
                // Accepted text is stored in the fixed form made from its parsed parts, not as it
                // was typed.
                const auto m = dates::parse(v.textValue());
                if (!m) raiseTypeMismatch();
                d = m->date;
                t = m->time;
            } else {
                raiseTypeMismatch();
            }
            // One missing half is allowed, since a date or a time can stand alone; a value with
            // neither is refused.
            if (!d.isValid() && !t.isValid()) raiseTypeMismatch();
            return Variant(storedDateText(d, t));
        }
    }
    return v;
}

}  // namespace platform::db
