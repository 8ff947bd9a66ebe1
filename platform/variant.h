#pragma once
// A value that may be Null, a flag, a number, a date/time or a text: what a
// control's text, a caption or a database field hands to the conversion
// functions. Run-time errors carry a number and a description.

#include <QDate>
#include <QString>
#include <QTime>
#include <cstdint>
#include <stdexcept>

namespace platform {

class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), number_(number), description_(description) {}
    int number() const { return number_; }
    const QString& description() const { return description_; }

private:
    int number_;
    QString description_;
};

// Well-known error numbers of the run-time platform.
namespace err {
inline constexpr int Overflow = 6;
inline constexpr int TypeMismatch = 13;
inline constexpr int InvalidUseOfNull = 94;
inline constexpr int InvalidCall = 5;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int CannotCreateObject = 429;
}  // namespace err

// Runs one statement of a handler that ignores run-time errors and goes on
// with the next one. The end of the process (ProcessEnded) is no run-time
// error and passes through.
template <class F>
void ignoreErrors(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

class Variant {
public:
    enum class Kind { Null, Bool, Long, Double, Text, Date };

    Variant() = default;  // Null
    static Variant null() { return {}; }
    Variant(bool b) : kind_(Kind::Bool), long_(b ? -1 : 0) {}
    Variant(int v) : kind_(Kind::Long), long_(v) {}
    Variant(long v) : kind_(Kind::Long), long_(v) {}
    Variant(long long v) : kind_(Kind::Long), long_(v) {}
    Variant(double v) : kind_(Kind::Double), double_(v) {}
    Variant(const QString& s) : kind_(Kind::Text), text_(s) {}
    Variant(const char* s) : kind_(Kind::Text), text_(QString::fromUtf8(s)) {}
    // A date/time value; an invalid date means a time of day alone, an
    // invalid time a date alone.
    static Variant dateTime(const QDate& d, const QTime& t) {
        Variant v;
        v.kind_ = Kind::Date;
        v.date_ = d;
        v.time_ = t;
        return v;
    }

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isNumeric() const { return kind_ == Kind::Bool || kind_ == Kind::Long || kind_ == Kind::Double; }
    bool boolValue() const { return long_ != 0; }
    long long longValue() const { return long_; }
    double doubleValue() const { return kind_ == Kind::Double ? double_ : double(long_); }
    const QString& textValue() const { return text_; }
    QDate date() const { return date_; }
    QTime time() const { return time_; }

    // The value's text form: a text itself, a number in decimal, a flag as
    // "True"/"False", a date as "yyyy-MM-dd", "HH:mm:ss" or both. Null has
    // no text form: RuntimeError 94.
    QString text() const;

    bool operator==(const Variant& o) const;

private:
    Kind kind_ = Kind::Null;
    long long long_ = 0;
    double double_ = 0;
    QString text_;
    QDate date_;
    QTime time_;
};

}  // namespace platform
