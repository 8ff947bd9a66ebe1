// The colour texts the editor stores: a decimal number or an "&H" text,
// either of which reads (through lngNoNull) as a colour &H0 to &HFFFFFF.
// Previews do not use this check; they read any text.

#include "colours/colourtext.h"

#include "store/conversions.h"

namespace {
bool allOf(const QString& s, bool (*accept)(QChar)) {
    for (QChar c : s)
        if (!accept(c)) return false;
    return !s.isEmpty();
}
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
bool isHexDigit(QChar c) {
    return isDigit(c) || (c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F'));
}
}  // namespace

bool isColourText(const QString& text) {
    const QString t = strNoNull(text);  // what Apply stores
    if (t.startsWith(QLatin1String("&H"))) {
        QString digits = t.mid(2);
        if (digits.endsWith(QLatin1Char('&'))) digits.chop(1);
        if (digits.size() > 8 || !allOf(digits, isHexDigit)) return false;
    } else if (t.size() > 8 || !allOf(t, isDigit)) {
        return false;
    }
    const int32_t v = lngNoNull(t);
    return v >= 0 && v <= 0xFFFFFF;
}
