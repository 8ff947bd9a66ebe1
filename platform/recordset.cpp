// Recordsets: a snapshot is a read-only copy taken at once; a table
// recordset keeps its table's rows in rowid order and writes each added or
// edited record through its database's connection, then reads it back.

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <optional>

#include "platform/database.h"
#include "platform/dbconnection.h"
#include "platform/dbsql.h"
#include "platform/dbvalues.h"

namespace platform {

using namespace db;

// ---- Recordset ---------------------------------------------------------------

struct Recordset::Impl {
    RecordsetKind kind = RecordsetKind::Snapshot;
    // Cleared by close() and never set again; the public calls test it before doing anything else.
    bool open = true;
    std::shared_ptr<Connection> conn;  // table recordsets only
    QString table;
    // Column i here is also place i in each row and, during an edit, in buffer, stored and
    // changed.
    std::vector<Column> cols;
    QHash<QString, int> index;  // lower-case name -> column
    std::vector<std::vector<Variant>> rows;
    // rowids[i] belongs to rows[i], in ascending order. write() searches this list by halving, so
    // both lists must change together and stay sorted.
    std::vector<sqlite3_int64> rowids;  // table recordsets only
    // Runs from 0 to rows.size(); the latter is the EOF position, which an empty recordset has
    // from the start.
    size_t cur = 0;

    enum class Mode { None, Adding, Editing } mode = Mode::None;
    std::vector<Variant> buffer;  // the record being added or edited, as read
    std::vector<Variant> stored;  // what setField gave, as it will be stored
    // Marks the columns that write() must name. It is needed beside stored because a field set to
    // null looks the same there as one never set.
    std::vector<bool> changed;

    // When two columns share a name apart from case, lookups find the first, but both are kept so
    // that positions still match the statement's columns.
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
    // Snapshots never get a connection, so this also raises for them.
    const Connection& connection() const {
        if (!conn) raiseClosed();
        return *conn;
    }
    // Lists the names in the order of cols; readRow relies on that to pair each value with its
    // column.
    QString columnList() const {
        QStringList names;
        for (const auto& c : cols) names << quoteName(c.name);
        return names.join(QStringLiteral(", "));
    }

    // Reads one stored row (rowid first) as the fields' kinds.
    std::vector<Variant> readRow(sqlite3_stmt* st, int first) const {
        std::vector<Variant> row;
        row.reserve(cols.size());
        // first is the statement column that holds cols[0]: 1 when a rowid leads the row, 0
        // otherwise.
        for (size_t i = 0; i < cols.size(); ++i) row.push_back(readAs(cols[i], storedValue(st, first + int(i))));
        return row;
    }

    // Reads one record back by its rowid through the same conversion as the first load. An empty
    // result means that the row is no longer there, which callers report as a deleted record.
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

    // Sizes all three lists to the columns, so setField can write by index. Starting again while
    // an edit is pending discards that edit.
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

    // Builds one INSERT or UPDATE from the changed columns only, runs it, and reads the row back
    // so that defaults and conversions made by SQLite show in rows. An error leaves before the
    // final dropEdit, so the edit is still pending and rows still holds the old record.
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
                // SQLite takes no empty column list, so a record with no field set needs this
                // form.
                sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteName(table));
            } else {
                for (size_t k = 0; k < set.size(); ++k) marks << QStringLiteral("?");
                // The arg call with several arguments fills all places in one pass, so a table or
                // column name that itself contains "%2" is not filled in again.
                sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(quoteName(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
            }
        } else {
            if (set.empty()) {  // nothing changed: nothing to write
                dropEdit();
                return;
            }
            // With Name and Qty changed, the statement reads SET Name = ?, Qty = ? WHERE rowid =
            // ?.
            for (auto& n : names) n += QStringLiteral(" = ?");
            sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                      .arg(quoteName(table), names.join(QStringLiteral(", ")));
        }
        Statement st;
        const QByteArray text = sql.toUtf8();
        int rc = sqlite3_prepare_v2(c.db, text.constData(), int(text.size()), st.out(), nullptr);
        if (rc != SQLITE_OK) raiseSqlite(c, rc);
        int p = 1;
        // Parameters count from 1 and follow the order of set, which is also the order of names.
        // After two fields p is 3, the place of the rowid in an UPDATE.
        for (int i : set) bindValue(c, st.get(), p++, stored[size_t(i)]);
        if (mode == Mode::Editing) sqlite3_bind_int64(st.get(), p, rowids[cur]);
        step(c, st.get());

        if (mode == Mode::Adding) {
            // Must be read before any other insert on this connection, as SQLite keeps only the
            // latest rowid.
            const sqlite3_int64 id = sqlite3_last_insert_rowid(c.db);
            auto row = fetch(id);
            if (!row) raise(dberr::RecordDeleted, QStringLiteral("Record is deleted."));
            // The new record takes its place in rowid order; the current
            // record stays current (or the position stays at EOF).
            const auto pos = size_t(std::lower_bound(rowids.begin(), rowids.end(), id) - rowids.begin());
            rowids.insert(rowids.begin() + std::ptrdiff_t(pos), id);
            rows.insert(rows.begin() + std::ptrdiff_t(pos), std::move(*row));
            // With rowids 3 and 7 and the record 7 current (cur 1), a new rowid 5 goes in at 1 and
            // cur becomes 2, still record 7. A new 9 goes in at 2 and cur stays 1. At EOF the new
            // row is at or before cur, so cur moves up to the new EOF.
            if (pos <= cur) ++cur;
        } else {
            // The statement succeeds even if no row has this rowid, so the count of changed rows
            // is what shows that the record has gone.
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

// A pending add or edit is dropped without being written, even if the move then raises because
// there are no rows.
void Recordset::moveFirst() {
    d->checkOpen();
    d->dropEdit();
    if (d->rows.empty()) raiseNoCurrent();
    d->cur = 0;
}

// Stepping from the last row to EOF is allowed; stepping on from EOF raises. With two rows, cur
// goes 0, 1, 2 and the next call fails.
void Recordset::moveNext() {
    d->checkOpen();
    d->dropEdit();
    if (d->cur >= d->rows.size()) raiseNoCurrent();
    ++d->cur;
}

// During an add or edit the values come from the buffer, so fields just set read back before
// update(), and a new record can be read even at EOF.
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
    // The conversion may raise, so it comes before any change: a refused value leaves the field as
    // it was. The buffer then gets the value as it will read after storing, so 2.5 given to an
    // Int16 field reads back as 2.
    Variant s = toStored(col, value);
    d->buffer[size_t(i)] = readAs(col, s);
    d->stored[size_t(i)] = std::move(s);
    d->changed[size_t(i)] = true;
}

void Recordset::addNew() {
    d->checkOpen();
    d->checkUpdatable();
    // Called only for its check, so that a missing connection is reported before the edit starts
    // and not at update().
    d->connection();
    // The engine gives the fields left unset their defaults on Update.
    d->startEdit(Impl::Mode::Adding, std::vector<Variant>(d->cols.size()));
}

void Recordset::edit() {
    d->checkOpen();
    d->checkUpdatable();
    d->connection();
    if (d->cur >= d->rows.size()) raiseNoCurrent();
    // Works on a copy; the row itself is replaced only after write() has succeeded.
    d->startEdit(Impl::Mode::Editing, d->rows[d->cur]);
}

void Recordset::update() {
    d->checkOpen();
    d->checkUpdatable();
    // write() treats every mode other than Adding as an edit of the current row, so it must not be
    // reached with no edit open.
    d->checkEditing();
    d->write();
}

// A second close raises, since the first has cleared open. Resetting conn gives up this
// recordset's share of the connection.
void Recordset::close() {
    d->checkOpen();
    d->open = false;
    d->dropEdit();
    d->conn.reset();
    d->rows.clear();
    d->rowids.clear();
}

// Defined here because it fills the recordset's inner state.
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
        // The name is matched without regard to ASCII case, and the spelling held by the database
        // is used from here on.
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
        // Writing needs a single table whose rows can be found by rowid, so SQL text is accepted
        // for snapshots only.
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
        // The loop ends on any result but a row; only SQLITE_DONE means that the whole list was
        // read.
        if (rc != SQLITE_DONE) raiseSqlite(c, rc);

        Statement st;
        // The rowid leads, which is why the fields start at 1 below, and the ORDER BY gives the
        // sorted rowids that write() searches.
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
    // sql is filled only for a bare table name; other sources are passed as given.
    prepareOne(c, name ? sql : source, st);
    const int n = sqlite3_column_count(st.get());
    // Zero columns means a statement that returns no rows. The read-only test is needed as well,
    // since an INSERT with RETURNING has columns and still writes.
    if (n == 0 || !sqlite3_stmt_readonly(st.get()))
        raise(dberr::InvalidOperation, QStringLiteral("Invalid operation."));
    for (int i = 0; i < n; ++i) {
        Column col;
        col.name = QString::fromUtf8(sqlite3_column_name(st.get(), i));
        // SQLite gives a null type for an expression such as COUNT(*), which leaves the column's
        // kind at Any.
        parseDeclared(sqlite3_column_decltype(st.get(), i), col);
        d.addColumn(std::move(col));
    }
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) d.rows.push_back(d.readRow(st.get(), 0));
    if (rc != SQLITE_DONE) raiseSqlite(c, rc);
    return rs;
}

}  // namespace platform
