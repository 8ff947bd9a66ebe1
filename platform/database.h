#pragma once
// A small database engine layer on SQLite with the operations the program
// uses: open a file, execute one statement, and read or write records
// through recordsets. Every failure is a platform::RuntimeError with a
// number and a description.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/variant.h"

struct sqlite3;

namespace platform {

namespace dberr {
inline constexpr int NoCurrentRecord = 3021;
inline constexpr int FileNotFound = 3024;
inline constexpr int CannotOpen = 3051;
inline constexpr int TableNotFound = 3078;
inline constexpr int SyntaxError = 3075;
inline constexpr int NotUpdatable = 3027;
inline constexpr int NoAddOrEdit = 3020;
inline constexpr int ItemNotFound = 3265;
inline constexpr int NotADatabase = 3343;
inline constexpr int Engine = 3000;  // any other engine failure
inline constexpr int InvalidArgument = 3001;
inline constexpr int NoTransaction = 3034;
inline constexpr int TooFewParameters = 3061;
inline constexpr int SelectExecuted = 3065;
inline constexpr int InvalidStatement = 3129;
inline constexpr int CharactersAfterEnd = 3142;
inline constexpr int RecordDeleted = 3167;
inline constexpr int Locked = 3218;
inline constexpr int InvalidOperation = 3219;
inline constexpr int ObjectClosed = 3420;
}  // namespace dberr

class Connection;  // shared SQLite handle

enum class RecordsetKind { Table = 1, Snapshot = 4 };

class Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool eof() const;
    void moveFirst();
    void moveNext();
    // The current record's field, by name (case-insensitive).
    Variant field(const QString& name) const;
    // Sets a field of the record being added or edited. A Date/Time field
    // takes a date or time text; a Yes/No field a flag or number.
    void setField(const QString& name, const Variant& value);
    void addNew();
    void edit();
    void update();
    void close();

private:
    friend class Database;
    Recordset() = default;
    struct Impl;
    std::unique_ptr<Impl> d;
};

class Database {
public:
    // Opens an existing file for reading and writing; never creates one.
    // A missing file, a file that is not a database, or one that can only
    // be read is an error. "Only read" includes a file without any write
    // permission bit, even for a user (root) who could write it anyway.
    // A file that another program holds locked still opens (busyAtOpen());
    // its statements then fail with dberr::Locked.
    static std::unique_ptr<Database> open(const QString& path);
    // The longest a connection waits, in all, for another program's lock.
    static constexpr int kBusyWaitMs = 2000;
    bool busyAtOpen() const { return busyAtOpen_; }
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Executes one SQL statement (Jet's "delete * from" and bare True/False
    // are understood). Values go in as bound parameters: each "?" takes the
    // next entry of params.
    void execute(const QString& sql, const std::vector<Variant>& params = {});
    // An SQL SELECT text or a table name. A snapshot is a read-only copy
    // taken at once; it outlives this object. A table recordset (a table
    // name only) writes through this database's connection, inside its
    // transaction, and keeps the connection until the recordset is closed.
    std::unique_ptr<Recordset> openRecordset(const QString& source, RecordsetKind kind);
    void close();

    // BEGIN IMMEDIATE / COMMIT / ROLLBACK on this connection. Closing or
    // destroying the object with a transaction still open rolls it back.
    void beginTrans();
    void commitTrans();
    void rollback();

    const QString& path() const { return path_; }

private:
    Database() = default;
    std::shared_ptr<Connection> conn_;
    QString path_;
    bool busyAtOpen_ = false;
};

}  // namespace platform
