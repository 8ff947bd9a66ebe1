#include "platform/database.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/dates.h"

namespace platform {

// One open SQLite handle, shared by a Database and the table recordsets
// opened from it.
class Connection {
public:
    Connection(sqlite3* h, QString p) : db(h), path(std::move(p)) {}
    ~Connection() { sqlite3_close_v2(db); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    bool inTransaction() const { return sqlite3_get_autocommit(db) == 0; }

    sqlite3* db;
    QString path;
    // How long this connection has waited, in all, for another program's lock.
    int waitedMs = 0;
};

namespace {

// ---- errors ------------------------------------------------------------------

[[noreturn]] void raise(int number, const QString& description) {
    throw RuntimeError(number, description);
}

[[noreturn]] void raiseClosed() {
    raise(dberr::ObjectClosed, QStringLiteral("Object invalid or no longer set."));
}

[[noreturn]] void raiseNoCurrent() {
    raise(dberr::NoCurrentRecord, QStringLiteral("No current record."));
}

[[noreturn]] void raiseTypeMismatch() {
    raise(err::TypeMismatch, QStringLiteral("Type mismatch"));
}

[[noreturn]] void raiseOverflow() {
    raise(err::Overflow, QStringLiteral("Overflow"));
}

QString notFoundText(const QString& path) {
    return QStringLiteral("Could not find file '%1'.").arg(path);
}

QString cannotOpenText(const QString& path, const QString& why) {
    return QStringLiteral(
               "The database engine cannot open the file '%1'. It is read-only, or you need permission to change its "
               "data (%2).")
        .arg(path, why);
}

QString badFormatText(const QString& path) {
    return QStringLiteral("Unrecognized database format '%1'.").arg(path);
}

QString tableNotFoundText(const QString& name) {
    return QStringLiteral(
               "The database engine cannot find the input table or query '%1'. Make sure it exists and that its name "
               "is spelled correctly.")
        .arg(name);
}

// The engine's own error, with SQLite's message as its description.
[[noreturn]] void raiseSqlite(const Connection& c, int rc) {
    const QString msg = QString::fromUtf8(sqlite3_errmsg(c.db));
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            raise(dberr::NotADatabase, badFormatText(c.path));
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            raise(dberr::Locked, QStringLiteral("Could not update; currently locked. (%1)").arg(msg));
        case SQLITE_READONLY:
            raise(dberr::NotUpdatable, QStringLiteral("Cannot update. Database or object is read-only. (%1)").arg(msg));
        case SQLITE_ERROR: {
            static const QString noTable = QStringLiteral("no such table: ");
            if (msg.startsWith(noTable)) {
                QString name = msg.mid(noTable.size());
                if (name.startsWith(QStringLiteral("main."))) name = name.mid(5);
                raise(dberr::TableNotFound, tableNotFoundText(name));
            }
            if (msg.contains(QStringLiteral("syntax error")) || msg.startsWith(QStringLiteral("incomplete input")) ||
                msg.startsWith(QStringLiteral("unrecognized token")))
                raise(dberr::SyntaxError, msg);
            raise(dberr::Engine, msg);
        }
        default:
            raise(dberr::Engine, msg);
    }
}

// ---- waiting for another program's lock ---------------------------------------

// One connection serves one statement, one recordset or one save, so a
// budget per connection bounds the wait once per use, however many
// statements meet the lock.
int waitWhileBusy(void* connection, int) {
    auto* c = static_cast<Connection*>(connection);
    if (c->waitedMs >= Database::kBusyWaitMs) return 0;
    constexpr int kStepMs = 20;
    sqlite3_sleep(kStepMs);
    c->waitedMs += kStepMs;
    return 1;
}

// A file that starts as a database file does: its reading is only held up.
bool hasDatabaseHeader(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

// ---- statements --------------------------------------------------------------

class Statement {
public:
    Statement() = default;
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return s_; }
    sqlite3_stmt** out() { return &s_; }

private:
    sqlite3_stmt* s_ = nullptr;
};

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

// The Jet dialect the program writes, in SQLite's: "DELETE * FROM" loses its
// star, and the bare keywords True and False become -1 and 0 (a Yes/No field
// holds -1 for true). Quoted texts are left as they are.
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
                        out += QStringView(sql).mid(j, k - j);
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

// True when nothing but blanks and semicolons follow.
bool onlyTrivia(const char* p) {
    for (; *p; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p)) && *p != ';') return false;
    return true;
}

// Prepares exactly one statement.
void prepareOne(const Connection& c, const QString& sql, Statement& st) {
    const QByteArray text = toSqlite(sql).toUtf8();
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(c.db, text.constData(), int(text.size()), st.out(), &tail);
    if (rc != SQLITE_OK) raiseSqlite(c, rc);
    if (!st.get())
        raise(
            dberr::InvalidStatement,
            QStringLiteral("Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'."));
    if (tail && !onlyTrivia(tail))
        raise(dberr::CharactersAfterEnd, QStringLiteral("Characters found after end of SQL statement."));
}

void step(const Connection& c, sqlite3_stmt* st) {
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) raiseSqlite(c, rc);
}

void runPlain(const Connection& c, const char* sql) {
    char* msg = nullptr;
    const int rc = sqlite3_exec(c.db, sql, nullptr, nullptr, &msg);
    sqlite3_free(msg);
    if (rc != SQLITE_OK) raiseSqlite(c, rc);
}

QString quoteName(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// ---- field kinds -------------------------------------------------------------

// The schema's five declared types; anything else (an expression's
// column) is read as stored.
enum class FieldKind { Any, YesNo, Int16, Int32, Text, DateTime };

struct Column {
    QString name;
    FieldKind kind = FieldKind::Any;
};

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

// The value as the layer stores it: Null, a whole number, a double or a text.
Variant storedValue(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
        case SQLITE_NULL:
            return Variant::null();
        case SQLITE_INTEGER:
            return Variant(static_cast<long long>(sqlite3_column_int64(st, i)));
        case SQLITE_FLOAT:
            return Variant(sqlite3_column_double(st, i));
        default: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            return Variant(QString::fromUtf8(p, sqlite3_column_bytes(st, i)));
        }
    }
}

// Stored as the date value's own text form: "yyyy-MM-dd", "HH:mm:ss" or both.
QString storedDateText(const QDate& d, const QTime& t) {
    return Variant::dateTime(d, t).text();
}

Variant readDateText(const QString& s) {
    if (s.size() == 19 && s[10] == QLatin1Char(' ')) {
        const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
        const QTime t = QTime::fromString(s.mid(11), QStringLiteral("HH:mm:ss"));
        if (d.isValid() && t.isValid()) return Variant::dateTime(d, t);
    } else if (s.size() == 10) {
        const QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
        if (d.isValid()) return Variant::dateTime(d, QTime());
    } else if (s.size() == 8) {
        const QTime t = QTime::fromString(s, QStringLiteral("HH:mm:ss"));
        if (t.isValid()) return Variant::dateTime(QDate(), t);
    }
    if (const auto m = dates::parse(s)) return Variant::dateTime(m->date, m->time);
    return Variant(s);  // not a date: shown as stored
}

std::optional<double> numberFromText(const QString& text) {
    bool ok = false;
    const double d = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok) return std::nullopt;
    return d;
}

// A stored value read as its field's kind.
Variant readAs(const Column& col, const Variant& v) {
    if (v.isNull()) return v;
    switch (col.kind) {
        case FieldKind::Any:
            return v;
        case FieldKind::YesNo:
            if (v.kind() == Variant::Kind::Text) {
                if (const auto d = numberFromText(v.textValue())) return Variant(*d != 0);
                return v;
            }
            return Variant(v.doubleValue() != 0);
        case FieldKind::Int16:
        case FieldKind::Int32:
            if (v.kind() == Variant::Kind::Text) {
                bool ok = false;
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
    if (!std::isfinite(d) || d < double(lo) || d > double(hi)) raiseOverflow();
    return static_cast<long long>(d);
}

// A value given to setField, converted for storing in its field.
Variant toStored(const Column& col, const Variant& v) {
    if (v.isNull()) return v;
    switch (col.kind) {
        case FieldKind::Any:
            if (v.kind() == Variant::Kind::Bool) return Variant(v.longValue());
            if (v.kind() == Variant::Kind::Date) return Variant(storedDateText(v.date(), v.time()));
            return v;
        case FieldKind::YesNo:
            switch (v.kind()) {
                case Variant::Kind::Bool:
                case Variant::Kind::Long:
                case Variant::Kind::Double:
                    return Variant(static_cast<long long>(v.doubleValue() != 0 ? -1 : 0));
                case Variant::Kind::Text: {
                    const QString t = v.textValue().trimmed();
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
                const auto m = dates::parse(v.textValue());
                if (!m) raiseTypeMismatch();
                d = m->date;
                t = m->time;
            } else {
                raiseTypeMismatch();
            }
            if (!d.isValid() && !t.isValid()) raiseTypeMismatch();
            return Variant(storedDateText(d, t));
        }
    }
    return v;
}

void bindValue(const Connection& c, sqlite3_stmt* st, int index, const Variant& v) {
    int rc = SQLITE_OK;
    switch (v.kind()) {
        case Variant::Kind::Null:
            rc = sqlite3_bind_null(st, index);
            break;
        case Variant::Kind::Bool:
        case Variant::Kind::Long:
            rc = sqlite3_bind_int64(st, index, v.longValue());
            break;
        case Variant::Kind::Double:
            rc = sqlite3_bind_double(st, index, v.doubleValue());
            break;
        case Variant::Kind::Text: {
            const QByteArray u = v.textValue().toUtf8();
            rc = sqlite3_bind_text(st, index, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            break;
        }
        case Variant::Kind::Date: {
            const QByteArray u = storedDateText(v.date(), v.time()).toUtf8();
            rc = sqlite3_bind_text(st, index, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            break;
        }
    }
    if (rc != SQLITE_OK) raiseSqlite(c, rc);
}

// A recordset's source: a plain table name or SQL.
std::optional<QString> bareTableName(const QString& source) {
    const QString s = source.trimmed();
    if (s.isEmpty()) return std::nullopt;
    for (const QChar c : s)
        if (!isWordChar(c)) return std::nullopt;
    return s;
}

}  // namespace

// ---- Recordset ---------------------------------------------------------------

struct Recordset::Impl {
    RecordsetKind kind = RecordsetKind::Snapshot;
    bool open = true;
    std::shared_ptr<Connection> conn;  // table recordsets only
    QString table;
    std::vector<Column> cols;
    QHash<QString, int> index;  // lower-case name -> column
    std::vector<std::vector<Variant>> rows;
    std::vector<sqlite3_int64> rowids;  // table recordsets only
    size_t cur = 0;

    enum class Mode { None, Adding, Editing } mode = Mode::None;
    std::vector<Variant> buffer;  // the record being added or edited, as read
    std::vector<Variant> stored;  // what setField gave, as it will be stored
    std::vector<bool> changed;

    void addColumn(Column c) {
        const QString key = c.name.toLower();
        if (!index.contains(key)) index.insert(key, int(cols.size()));
        cols.push_back(std::move(c));
    }
    void checkOpen() const {
        if (!open) raiseClosed();
    }
    int column(const QString& name) const {
        const auto it = index.constFind(name.toLower());
        if (it == index.cend()) raise(dberr::ItemNotFound, QStringLiteral("Item not found in this collection."));
        return *it;
    }
    void checkUpdatable() const {
        if (kind != RecordsetKind::Table)
            raise(dberr::NotUpdatable, QStringLiteral("Cannot update. Database or object is read-only."));
    }
    const Connection& connection() const {
        if (!conn) raiseClosed();
        return *conn;
    }
    QString columnList() const {
        QStringList names;
        for (const auto& c : cols) names << quoteName(c.name);
        return names.join(QStringLiteral(", "));
    }

    // Reads one stored row (rowid first) as the fields' kinds.
    std::vector<Variant> readRow(sqlite3_stmt* st, int first) const {
        std::vector<Variant> row;
        row.reserve(cols.size());
        for (size_t i = 0; i < cols.size(); ++i) row.push_back(readAs(cols[i], storedValue(st, first + int(i))));
        return row;
    }

    std::optional<std::vector<Variant>> fetch(sqlite3_int64 rowid) const {
        const Connection& c = connection();
        Statement st;
        const QByteArray sql =
            QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(columnList(), quoteName(table)).toUtf8();
        int rc = sqlite3_prepare_v2(c.db, sql.constData(), int(sql.size()), st.out(), nullptr);
        if (rc != SQLITE_OK) raiseSqlite(c, rc);
        sqlite3_bind_int64(st.get(), 1, rowid);
        rc = sqlite3_step(st.get());
        if (rc == SQLITE_DONE) return std::nullopt;
        if (rc != SQLITE_ROW) raiseSqlite(c, rc);
        return readRow(st.get(), 0);
    }

    void startEdit(Mode m, std::vector<Variant> start) {
        buffer = std::move(start);
        stored.assign(cols.size(), Variant());
        changed.assign(cols.size(), false);
        mode = m;
    }
    void dropEdit() {
        mode = Mode::None;
        buffer.clear();
        stored.clear();
        changed.clear();
    }
    void checkEditing() const {
        if (mode == Mode::None)
            raise(dberr::NoAddOrEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    }

    void write() {
        const Connection& c = connection();
        QStringList names, marks;
        std::vector<int> set;
        for (size_t i = 0; i < cols.size(); ++i) {
            if (!changed[i]) continue;
            set.push_back(int(i));
            names << quoteName(cols[i].name);
        }
        QString sql;
        if (mode == Mode::Adding) {
            if (set.empty()) {
                sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteName(table));
            } else {
                for (size_t k = 0; k < set.size(); ++k) marks << QStringLiteral("?");
                sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(quoteName(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
            }
        } else {
            if (set.empty()) {  // nothing changed: nothing to write
                dropEdit();
                return;
            }
            for (auto& n : names) n += QStringLiteral(" = ?");
            sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                      .arg(quoteName(table), names.join(QStringLiteral(", ")));
        }
        Statement st;
        const QByteArray text = sql.toUtf8();
        int rc = sqlite3_prepare_v2(c.db, text.constData(), int(text.size()), st.out(), nullptr);
        if (rc != SQLITE_OK) raiseSqlite(c, rc);
        int p = 1;
        for (int i : set) bindValue(c, st.get(), p++, stored[size_t(i)]);
        if (mode == Mode::Editing) sqlite3_bind_int64(st.get(), p, rowids[cur]);
        step(c, st.get());

        if (mode == Mode::Adding) {
            const sqlite3_int64 id = sqlite3_last_insert_rowid(c.db);
            auto row = fetch(id);
            if (!row) raise(dberr::RecordDeleted, QStringLiteral("Record is deleted."));
            // The new record takes its place in rowid order; the current
            // record stays current (or the position stays at EOF).
            const auto pos = size_t(std::lower_bound(rowids.begin(), rowids.end(), id) - rowids.begin());
            rowids.insert(rowids.begin() + std::ptrdiff_t(pos), id);
            rows.insert(rows.begin() + std::ptrdiff_t(pos), std::move(*row));
            if (pos <= cur) ++cur;
        } else {
            if (sqlite3_changes(c.db) == 0) raise(dberr::RecordDeleted, QStringLiteral("Record is deleted."));
            auto row = fetch(rowids[cur]);
            if (!row) raise(dberr::RecordDeleted, QStringLiteral("Record is deleted."));
            rows[cur] = std::move(*row);
        }
        dropEdit();
    }
};

Recordset::~Recordset() = default;

bool Recordset::eof() const {
    d->checkOpen();
    return d->cur >= d->rows.size();
}

void Recordset::moveFirst() {
    d->checkOpen();
    d->dropEdit();
    if (d->rows.empty()) raiseNoCurrent();
    d->cur = 0;
}

void Recordset::moveNext() {
    d->checkOpen();
    d->dropEdit();
    if (d->cur >= d->rows.size()) raiseNoCurrent();
    ++d->cur;
}

Variant Recordset::field(const QString& name) const {
    d->checkOpen();
    const int i = d->column(name);
    if (d->mode != Impl::Mode::None) return d->buffer[size_t(i)];
    if (d->cur >= d->rows.size()) raiseNoCurrent();
    return d->rows[d->cur][size_t(i)];
}

void Recordset::setField(const QString& name, const Variant& value) {
    d->checkOpen();
    d->checkUpdatable();
    const int i = d->column(name);
    d->checkEditing();
    const Column& col = d->cols[size_t(i)];
    Variant s = toStored(col, value);
    d->buffer[size_t(i)] = readAs(col, s);
    d->stored[size_t(i)] = std::move(s);
    d->changed[size_t(i)] = true;
}

void Recordset::addNew() {
    d->checkOpen();
    d->checkUpdatable();
    d->connection();
    // The engine gives the fields left unset their defaults on Update.
    d->startEdit(Impl::Mode::Adding, std::vector<Variant>(d->cols.size()));
}

void Recordset::edit() {
    d->checkOpen();
    d->checkUpdatable();
    d->connection();
    if (d->cur >= d->rows.size()) raiseNoCurrent();
    d->startEdit(Impl::Mode::Editing, d->rows[d->cur]);
}

void Recordset::update() {
    d->checkOpen();
    d->checkUpdatable();
    d->checkEditing();
    d->write();
}

void Recordset::close() {
    d->checkOpen();
    d->open = false;
    d->dropEdit();
    d->conn.reset();
    d->rows.clear();
    d->rowids.clear();
}

// ---- Database ----------------------------------------------------------------

std::unique_ptr<Database> Database::open(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    // A folder, a pipe or anything else that is not a plain file is no
    // database file; a pipe would even block the open.
    if (path.isEmpty() || ::stat(native.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        raise(dberr::FileNotFound, notFoundText(path));
    // Read-only by its permission bits or for this user. The bits count even
    // for root, who could write the file regardless.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        raise(dberr::CannotOpen, cannotOpenText(path, QStringLiteral("the file is read-only")));
    if (::access(native.constData(), R_OK | W_OK) != 0)
        raise(dberr::CannotOpen, cannotOpenText(path, QStringLiteral("no permission to read and write the file")));
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        raise(dberr::CannotOpen, cannotOpenText(path, QStringLiteral("its folder is read-only")));
    if (info.st_size == 0) raise(dberr::NotADatabase, badFormatText(path));

    sqlite3* handle = nullptr;
    const int rc =
        sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto conn = std::make_shared<Connection>(handle, path);  // closes the handle whatever happens next
    if (rc != SQLITE_OK || !handle)
        raise(dberr::CannotOpen, cannotOpenText(path, handle ? QString::fromUtf8(sqlite3_errmsg(handle))
                                                             : QStringLiteral("out of memory")));
    if (sqlite3_db_readonly(handle, "main") != 0)
        raise(dberr::CannotOpen, cannotOpenText(path, QStringLiteral("opened read-only")));
    sqlite3_busy_handler(handle, waitWhileBusy, conn.get());
    // A file of any other kind shows itself on the first read. One that
    // another program holds locked is a database all the same: its
    // statements meet the lock and fail on their own.
    bool busy = false;
    {
        Statement probe;
        int prc = sqlite3_prepare_v2(handle, "SELECT count(*) FROM sqlite_master", -1, probe.out(), nullptr);
        if (prc == SQLITE_OK) prc = sqlite3_step(probe.get());
        if (prc != SQLITE_OK && prc != SQLITE_ROW) {
            if (prc == SQLITE_NOTADB || prc == SQLITE_CORRUPT) raise(dberr::NotADatabase, badFormatText(path));
            const int basic = prc & 0xff;
            if ((basic != SQLITE_BUSY && basic != SQLITE_LOCKED) || !hasDatabaseHeader(path)) raiseSqlite(*conn, prc);
            busy = true;
        }
    }
    std::unique_ptr<Database> db(new Database);
    db->conn_ = std::move(conn);
    db->path_ = path;
    db->busyAtOpen_ = busy;
    return db;
}

Database::~Database() {
    if (conn_ && conn_->inTransaction()) sqlite3_exec(conn_->db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Database::close() {
    if (!conn_) raiseClosed();
    auto conn = std::move(conn_);
    if (conn->inTransaction()) runPlain(*conn, "ROLLBACK");
}

void Database::execute(const QString& sql, const std::vector<Variant>& params) {
    if (!conn_) raiseClosed();
    const Connection& c = *conn_;
    Statement st;
    prepareOne(c, sql, st);
    if (sqlite3_column_count(st.get()) > 0 && sqlite3_stmt_readonly(st.get()))
        raise(dberr::SelectExecuted, QStringLiteral("Cannot execute a select query."));
    const int wanted = sqlite3_bind_parameter_count(st.get());
    if (int(params.size()) < wanted)
        raise(dberr::TooFewParameters,
              QStringLiteral("Too few parameters. Expected %1.").arg(wanted - int(params.size())));
    if (int(params.size()) > wanted)
        raise(dberr::InvalidArgument,
              QStringLiteral("Invalid argument. The statement takes %1 parameter(s), %2 were given.")
                  .arg(wanted)
                  .arg(params.size()));
    for (int i = 0; i < wanted; ++i) bindValue(c, st.get(), i + 1, params[size_t(i)]);
    step(c, st.get());
}

std::unique_ptr<Recordset> Database::openRecordset(const QString& source, RecordsetKind kind) {
    if (!conn_) raiseClosed();
    const Connection& c = *conn_;
    std::unique_ptr<Recordset> rs(new Recordset);
    rs->d = std::make_unique<Recordset::Impl>();
    Recordset::Impl& d = *rs->d;
    d.kind = kind;

    QString sql;
    const auto name = bareTableName(source);
    if (name) {
        Statement st;
        const char* find = "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE";
        int rc = sqlite3_prepare_v2(c.db, find, -1, st.out(), nullptr);
        if (rc != SQLITE_OK) raiseSqlite(c, rc);
        bindValue(c, st.get(), 1, Variant(*name));
        rc = sqlite3_step(st.get());
        if (rc == SQLITE_DONE) raise(dberr::TableNotFound, tableNotFoundText(*name));
        if (rc != SQLITE_ROW) raiseSqlite(c, rc);
        d.table = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
        sql = QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(quoteName(d.table));
    } else if (kind == RecordsetKind::Table) {
        raise(dberr::InvalidOperation, QStringLiteral("Invalid operation."));
    }

    if (kind == RecordsetKind::Table) {
        // The table's fields with their declared kinds.
        Statement info;
        const QByteArray pragma = QStringLiteral("PRAGMA table_info(%1)").arg(quoteName(d.table)).toUtf8();
        int rc = sqlite3_prepare_v2(c.db, pragma.constData(), -1, info.out(), nullptr);
        if (rc != SQLITE_OK) raiseSqlite(c, rc);
        while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
            Column col;
            col.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1)));
            parseDeclared(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 2)), col);
            d.addColumn(std::move(col));
        }
        if (rc != SQLITE_DONE) raiseSqlite(c, rc);

        Statement st;
        const QByteArray all =
            QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid").arg(d.columnList(), quoteName(d.table)).toUtf8();
        rc = sqlite3_prepare_v2(c.db, all.constData(), int(all.size()), st.out(), nullptr);
        if (rc != SQLITE_OK) raiseSqlite(c, rc);
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            d.rowids.push_back(sqlite3_column_int64(st.get(), 0));
            d.rows.push_back(d.readRow(st.get(), 1));
        }
        if (rc != SQLITE_DONE) raiseSqlite(c, rc);
        d.conn = conn_;
        return rs;
    }

    // A snapshot: every row read now; the statement is gone before return.
    Statement st;
    prepareOne(c, name ? sql : source, st);
    const int n = sqlite3_column_count(st.get());
    if (n == 0 || !sqlite3_stmt_readonly(st.get()))
        raise(dberr::InvalidOperation, QStringLiteral("Invalid operation."));
    for (int i = 0; i < n; ++i) {
        Column col;
        col.name = QString::fromUtf8(sqlite3_column_name(st.get(), i));
        parseDeclared(sqlite3_column_decltype(st.get(), i), col);
        d.addColumn(std::move(col));
    }
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) d.rows.push_back(d.readRow(st.get(), 0));
    if (rc != SQLITE_DONE) raiseSqlite(c, rc);
    return rs;
}

void Database::beginTrans() {
    if (!conn_) raiseClosed();
    runPlain(*conn_, "BEGIN IMMEDIATE");
}

void Database::commitTrans() {
    if (!conn_) raiseClosed();
    if (!conn_->inTransaction())
        raise(dberr::NoTransaction,
              QStringLiteral("You tried to commit or rollback a transaction without first beginning a transaction."));
    runPlain(*conn_, "COMMIT");
}

void Database::rollback() {
    if (!conn_) raiseClosed();
    if (!conn_->inTransaction())
        raise(dberr::NoTransaction,
              QStringLiteral("You tried to commit or rollback a transaction without first beginning a transaction."));
    runPlain(*conn_, "ROLLBACK");
}

}  // namespace platform
