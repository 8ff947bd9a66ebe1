// The engine errors and the statement helpers shared by the database and
// its recordsets. A statement is prepared whole or refused, and a Date value
// is bound in the same text form a Date/Time field stores.

#include "platform/dbconnection.h"

#include <cctype>

#include "platform/dbsql.h"
#include "platform/dbvalues.h"

namespace platform::db {

// Callers rely on this not returning: the guards in Database go on to dereference the connection
// right after it.
[[noreturn]] void raise(int number, const QString& description) {
    throw RuntimeError(number, description);
}

// Database::close moves the connection out, so a later call on that object, a second close
// included, ends here.
[[noreturn]] void raiseClosed() {
    raise(dberr::ObjectClosed, QStringLiteral("Object invalid or no longer set."));
}

[[noreturn]] void raiseNoCurrent() {
    raise(dberr::NoCurrentRecord, QStringLiteral("No current record."));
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

[[noreturn]] void raiseSqlite(const Connection& c, int rc) {
    const QString msg = QString::fromUtf8(sqlite3_errmsg(c.db));
    // The low byte holds the primary code, so extended codes fall into the same cases: 517
    // (SQLITE_BUSY_SNAPSHOT) & 0xff is 5, SQLITE_BUSY.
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
            // SQLite reports missing tables and syntax errors alike as SQLITE_ERROR, so only the
            // message text tells them apart. "no such table: main.orders" yields the name
            // "orders".
            static const QString noTable = QStringLiteral("no such table: ");
            if (msg.startsWith(noTable)) {
                QString name = msg.mid(noTable.size());
                if (name.startsWith(QStringLiteral("main."))) name = name.mid(5);
                raise(dberr::TableNotFound, tableNotFoundText(name));
            }
            if (msg.contains(QStringLiteral("syntax error")) || msg.startsWith(QStringLiteral("incomplete input")) ||
                msg.startsWith(QStringLiteral("unrecognized token")))
                raise(dberr::SyntaxError, msg);
            // What remains, an unknown column for instance, keeps SQLite's own wording.
            raise(dberr::Engine, msg);
        }
        default:
            raise(dberr::Engine, msg);
    }
}

namespace {

// True when nothing but blanks and semicolons follow.
bool onlyTrivia(const char* p) {
    // Runs to the terminating zero. The cast matters because isspace is undefined for negative
    // values, which UTF-8 bytes can be. A trailing SQL comment counts as extra characters.
    for (; *p; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p)) && *p != ';') return false;
    return true;
}

}  // namespace

void prepareOne(const Connection& c, const QString& sql, Statement& st) {
    // Must stay alive until the last check, since tail points into it.
    const QByteArray text = toSqlite(sql).toUtf8();
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(c.db, text.constData(), int(text.size()), st.out(), &tail);
    if (rc != SQLITE_OK) raiseSqlite(c, rc);
    // SQLite reports success but hands back no statement when the text is empty or only a comment.
    if (!st.get())
        raise(
            dberr::InvalidStatement,
            QStringLiteral("Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'."));
    // Checked before anything runs, so "delete from a; delete from b" is refused whole and the
    // first delete has no effect.
    if (tail && !onlyTrivia(tail))
        raise(dberr::CharactersAfterEnd, QStringLiteral("Characters found after end of SQL statement."));
}

void step(const Connection& c, sqlite3_stmt* st) {
    int rc;
    // Rows are discarded, yet the loop must go on to SQLITE_DONE: a changing statement with a
    // RETURNING clause passes through Database::execute and yields rows first.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) raiseSqlite(c, rc);
}

// Columns count from 0 here, whereas bindValue counts parameters from 1. Flags and dates do not
// come back as such: they were bound as integers and texts.
Variant storedValue(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
        case SQLITE_NULL:
            return Variant::null();
        case SQLITE_INTEGER:
            return Variant(static_cast<long long>(sqlite3_column_int64(st, i)));
        case SQLITE_FLOAT:
            return Variant(sqlite3_column_double(st, i));
        default: {
            // The text call comes first because it may convert the value, a blob included; the
            // byte count then belongs to the converted UTF-8.
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            return Variant(QString::fromUtf8(p, sqlite3_column_bytes(st, i)));
        }
    }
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
            // SQLITE_TRANSIENT makes SQLite copy the bytes at once; the local array is gone before
            // the statement is stepped. The length is in bytes, not characters.
            rc = sqlite3_bind_text(st, index, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            break;
        }
        case Variant::Kind::Date: {
            const QByteArray u = storedDateText(v.date(), v.time()).toUtf8();
            rc = sqlite3_bind_text(st, index, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            break;
        }
    }
    // Also catches an index outside the statement's parameters, which surfaces as dberr::Engine.
    if (rc != SQLITE_OK) raiseSqlite(c, rc);
}

}  // namespace platform::db
