/*
 * Turns a value of whichever kind into display text and compares two values, each by switching on
 * the kind tag that says which fields count.
 */
#include "platform/variant.h"

#include <QLocale>

namespace platform {

QString Variant::text() const {
    switch (kind_) {
        case Kind::Null:
            throw RuntimeError(err::InvalidUseOfNull, QStringLiteral("Invalid use of Null"));
        case Kind::Bool:
            return long_ ? QStringLiteral("True") : QStringLiteral("False");
        case Kind::Long:
            return QString::number(long_);
        case Kind::Double:
            // The C locale keeps the decimal point a dot whatever the user's settings; with 15
            // significant digits 0.1 + 0.2 reads "0.3".
            return QLocale::c().toString(double_, 'g', 15);
        case Kind::Text:
            return text_;
        case Kind::Date: {
            QString s;
            if (date_.isValid()) s = date_.toString(QStringLiteral("yyyy-MM-dd"));
            // With neither part valid the result is an empty text.
            if (time_.isValid()) {
                if (!s.isEmpty()) s += QLatin1Char(' ');
                s += time_.toString(QStringLiteral("HH:mm:ss"));
            }
            return s;
        }
    }
    return {};
}

bool Variant::operator==(const Variant& o) const {
    // Kinds are not converted, so a Long 1 and a Double 1.0 differ.
    if (kind_ != o.kind_) return false;
    switch (kind_) {
        case Kind::Null:
            return true;
        case Kind::Bool:
        case Kind::Long:
            return long_ == o.long_;
        case Kind::Double:
            return double_ == o.double_;
        case Kind::Text:
            return text_ == o.text_;
        case Kind::Date:
            return date_ == o.date_ && time_ == o.time_;
    }
    return false;
}

}  // namespace platform
