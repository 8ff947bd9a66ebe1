// The database itself: opening a file that must be a writable database,
// executing one statement with bound parameters, and the transactions.
// A lock held by another program is waited for a bounded time, never forever.

#include "platform/database.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "platform/dbconnection.h"

namespace platform {

using namespace db;

namespace {

QString notFoundText(const QString& path) {
    return QStringLiteral("Could not find file '%1'.").arg(path);
}

QString cannotOpenText(const QString& path, const QString& why) {
    return QStringLiteral(
               "The database engine cannot open the file '%1'. It is read-only, or you need permission to change its "
               "data (%2).")
        .arg(path, why);
}

QString systemError(int number) {
    return QString::fromLocal8Bit(std::strerror(number)).toLower();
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

void runPlain(const Connection& c, const char* sql) {
    char* msg = nullptr;
    const int rc = sqlite3_exec(c.db, sql, nullptr, nullptr, &msg);
    sqlite3_free(msg);
    if (rc != SQLITE_OK) raiseSqlite(c, rc);
}

}  // namespace

// ---- Database ----------------------------------------------------------------
// openRecordset is in recordset.cpp, beside the recordset it fills.

std::unique_ptr<Database> Database::open(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    // A folder, a pipe or anything else that is not a plain file is no
    // database file; a pipe would even block the open.
    if (path.isEmpty() || ::stat(native.constData(), &info) != 0) raise(dberr::FileNotFound, notFoundText(path));
    if (S_ISDIR(info.st_mode))
        raise(dberr::FileNotFound, notFoundText(path) + QStringLiteral(" A folder of that name stands in its place."));
    if (!S_ISREG(info.st_mode))
        raise(dberr::FileNotFound,
              notFoundText(path) + QStringLiteral(" Something that is not a file stands in its place."));
    // Read-only by its permission bits or for this user. The bits count even
    // for root, who could write the file regardless.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        raise(dberr::CannotOpen, cannotOpenText(path, QStringLiteral("the file is read-only")));
    // An unchangeable file (chattr +i) or a read-only mount refuses root too.
    if (::access(native.constData(), R_OK | W_OK) != 0)
        raise(dberr::CannotOpen,
              cannotOpenText(path, QStringLiteral("no permission to read and write the file, ") + systemError(errno)));
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        raise(dberr::CannotOpen,
              cannotOpenText(path, QStringLiteral("its folder is read-only, ") + systemError(errno)));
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
