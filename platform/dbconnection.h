#pragma once
// The layer's shared pieces on SQLite: the handle, a statement that is
// always finalized, and the engine errors. Every SQLite failure leaves
// as a RuntimeError with the layer's number and description.

#include <sqlite3.h>

#include <QString>

#include "platform/database.h"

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

namespace db {

[[noreturn]] void raise(int number, const QString& description);
[[noreturn]] void raiseClosed();
[[noreturn]] void raiseNoCurrent();
// The engine's own error, with SQLite's message as its description.
[[noreturn]] void raiseSqlite(const Connection& c, int rc);

QString badFormatText(const QString& path);
QString tableNotFoundText(const QString& name);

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

// Prepares exactly one statement.
void prepareOne(const Connection& c, const QString& sql, Statement& st);
// Runs a prepared statement to its end.
void step(const Connection& c, sqlite3_stmt* st);

// The value as the layer stores it: Null, a whole number, a double or a text.
Variant storedValue(sqlite3_stmt* st, int i);
void bindValue(const Connection& c, sqlite3_stmt* st, int index, const Variant& v);

}  // namespace db

}  // namespace platform
