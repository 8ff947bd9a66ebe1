// The Jet-to-SQLite scanner: it walks words, numbers and quoted texts and
// rewrites only the bare keywords it knows, so a text the program quotes
// reaches the engine exactly as written.

#include "platform/dbsql.h"

namespace platform::db {

namespace {

bool isWordStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}
bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Index just past a quoted text starting at i (a doubled quote stays inside
// it); i itself when none starts there.
qsizetype skipQuoted(const QString& s, qsizetype i) {
    if (s[i] != QLatin1Char('\'')) return i;
    const qsizetype n = s.size();
    for (qsizetype j = i + 1; j < n; ++j) {
        if (s[j] != QLatin1Char('\'')) continue;
        if (j + 1 < n && s[j + 1] == QLatin1Char('\'')) {
            ++j;
            continue;
        }
        return j + 1;
    }
    return n;
}

}  // namespace

QString toSqlite(const QString& sql) {
    QString out;
    out.reserve(sql.size() + 8);
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype skipped = skipQuoted(sql, i);
        if (skipped != i) {
            out += QStringView(sql).mid(i, skipped - i);
            i = skipped;
            continue;
        }
        const QChar c = sql[i];
        if (isWordStart(c) && (i == 0 || !isWordChar(sql[i - 1]))) {
            qsizetype j = i + 1;
            while (j < n && isWordChar(sql[j])) ++j;
            const QStringView word = QStringView(sql).mid(i, j - i);
            if (word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
                out += QLatin1String("(-1)");
            } else if (word.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
                out += QLatin1String("(0)");
            } else {
                out += word;
                if (word.compare(QLatin1String("delete"), Qt::CaseInsensitive) == 0) {
                    qsizetype k = j;
                    while (k < n && sql[k].isSpace()) ++k;
                    if (k < n && sql[k] == QLatin1Char('*')) {
                        // A blank in the star's place keeps "delete*from" two words.
                        out += QStringView(sql).mid(j, k - j);
                        out += QLatin1Char(' ');
                        j = k + 1;
                    }
                }
            }
            i = j;
            continue;
        }
        if (c.isDigit()) {  // a number such as 1e5 is no word
            qsizetype j = i + 1;
            while (j < n && isWordChar(sql[j])) ++j;
            out += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

QString quoteName(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

std::optional<QString> bareTableName(const QString& source) {
    const QString s = source.trimmed();
    if (s.isEmpty()) return std::nullopt;
    for (const QChar c : s)
        if (!isWordChar(c)) return std::nullopt;
    return s;
}

}  // namespace platform::db
