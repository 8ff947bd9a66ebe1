// Another program holding "chimewick.mdb" locked (a backup tool, a database
// browser): saves change all or nothing, alarms still sound, and the
// program runs on. The lock is a second SQLite connection to the real file.

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/database.h"
#include "store/modvariables.h"
#include "store/settings.h"
#include "tests/support/program.h"

using namespace testing_support;
using platform::Database;
using platform::RecordsetKind;

namespace {

// SQLite waits out another program's lock in its busy handler, which sleeps
// through the default file system layer. A layer in front of it that notes
// each sleep tells a test when a save began to wait, and for how long it
// meant to sleep in all (the sleeps asked for, however late a busy machine
// wakes it).
class WaitWatch {
public:
    using Clock = std::chrono::steady_clock;
    static WaitWatch& instance() {
        static WaitWatch w;
        return w;
    }
    void reset() {
        std::lock_guard lock(mutex_);
        firstWait_.reset();
        sleptUs_ = 0;
    }
    // Waits (at most 30 s) until a sleep has begun; when it began.
    std::optional<Clock::time_point> awaitFirstWait() {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(30), [this] { return firstWait_.has_value(); });
        return firstWait_;
    }
    std::optional<Clock::time_point> firstWait() {
        std::lock_guard lock(mutex_);
        return firstWait_;
    }
    qint64 sleptMs() {
        std::lock_guard lock(mutex_);
        return sleptUs_ / 1000;
    }

private:
    WaitWatch() {
        sqlite3_initialize();
        sqlite3_vfs* plain = sqlite3_vfs_find(nullptr);
        plain_ = *plain;
        vfs_ = *plain;
        vfs_.zName = "chimewick-test-waits";
        vfs_.xSleep = [](sqlite3_vfs*, int us) { return instance().sleep(us); };
        sqlite3_vfs_register(&vfs_, 1);
    }
    int sleep(int us) {
        {
            std::lock_guard lock(mutex_);
            if (!firstWait_) firstWait_ = Clock::now();
            sleptUs_ += us;
        }
        changed_.notify_all();
        return plain_.xSleep(&plain_, us);
    }
    sqlite3_vfs plain_{};
    sqlite3_vfs vfs_{};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Clock::time_point> firstWait_;
    qint64 sleptUs_ = 0;
};

// A second connection holding a lock on the file until it is released.
class ForeignLock {
public:
    ForeignLock(const QString& path, const char* begin) {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the file a second time");
        // As any program would, this one waits out the locks the program under
        // test takes for a moment, to begin its own and to let go of it.
        sqlite3_busy_timeout(db_, 30000);
        if (const std::string e = exec(begin); !e.empty()) throw std::runtime_error(e);
    }
    ~ForeignLock() {
        if (releaser_.joinable()) releaser_.join();
        release();
        sqlite3_close(db_);
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            if (sqlite3_get_autocommit(db_) == 0) {
                const std::string e = exec("COMMIT");
                if (!e.empty() && error_.empty()) error_ = e;
            }
            released_ = true;
        }
        changed_.notify_all();
    }
    // Why letting go failed (from any thread), or empty.
    std::string error() {
        std::lock_guard lock(mutex_);
        return error_;
    }
    bool released() {
        std::lock_guard lock(mutex_);
        return released_;
    }
    // Holds the lock for `ms` from the moment this process begins to wait
    // for it, then releases it from another thread (unless it was released
    // here before).
    void holdForOnceWaitedFor(int ms) {
        WaitWatch::instance().reset();
        releaser_ = std::thread([this, ms] {
            if (const auto waitBegan = WaitWatch::instance().awaitFirstWait()) {
                std::unique_lock lock(mutex_);
                changed_.wait_until(lock, *waitBegan + std::chrono::milliseconds(ms), [this] { return released_; });
            }
            release();
        });
    }

private:
    // The error of a statement, or empty.
    std::string exec(const char* sql) {
        char* msg = nullptr;
        const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &msg);
        const std::string m = msg ? msg : "";
        sqlite3_free(msg);
        return rc == SQLITE_OK ? std::string() : "foreign lock, " + std::string(sql) + ": " + m;
    }
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
    std::string error_;
    std::thread releaser_;
};

// How long a save or a read waits for a lock at most, as the README says.
constexpr qint64 kTwoSeconds = 2000;

// The three kinds of lock another program can hold.
const char* const kWriter = "BEGIN IMMEDIATE";
const char* const kExclusive = "BEGIN EXCLUSIVE";
const char* const kReader = "BEGIN; SELECT count(*) FROM tblchimewick;";

class BusyTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        env->sql("INSERT INTO tblchimewick (dtchimewickhhnn, strchimewick) VALUES ('06:30:00', 'keep me');");
        start();
        env->dialogs.shown.clear();
    }
    QStringList storedDescriptions() {
        auto rs = Database::open(env->dbPath())
                      ->openRecordset("SELECT strchimewick FROM tblchimewick ORDER BY lngchimewickid",
                                      RecordsetKind::Snapshot);
        QStringList l;
        for (; !rs->eof(); rs->moveNext())
            l << (rs->field("strchimewick").isNull() ? "" : rs->field("strchimewick").text());
        return l;
    }
};

TEST_F(BusyTest, ASaveThatCannotHaveTheFileChangesNothingShowsOneBoxAndTheProgramRunsOn) {
    for (const char* lock : {kWriter, kExclusive, kReader}) {
        SCOPED_TRACE(lock);
        env->dialogs.shown.clear();
        auto& b = board();
        b.txtCWDetails[1]->setText("typed while locked");
        commitRow(1, "Jan 05, 2012", "09:00");
        // Held five seconds: longer than the save waits.
        ForeignLock held(env->dbPath(), lock);
        held.holdForOnceWaitedFor(5000);
        EXPECT_FALSE(endsProgram([&] { b.cmdSave_Click(); }));
        const auto returned = WaitWatch::Clock::now();
        EXPECT_FALSE(held.released()) << "the save waited until the lock was gone";
        const auto waitBegan = WaitWatch::instance().firstWait();
        ASSERT_TRUE(waitBegan) << "the save did not wait for the lock";
        EXPECT_GE(returned - *waitBegan, std::chrono::milliseconds(kTwoSeconds - 50));
        // One wait for the whole save, not one per statement.
        EXPECT_LE(WaitWatch::instance().sleptMs(), kTwoSeconds);

        ASSERT_EQ(env->dialogs.shown.size(), 1u) << env->dialogs.texts().join(" | ").toStdString();
        EXPECT_EQ(env->dialogs.shown[0].box.text.section('\n', 0, 1),
                  "basSaveChimewicks\n" + QString::number(platform::dberr::Locked));
        EXPECT_TRUE(booDataChanged);
        EXPECT_EQ(b.txtCWDetails[1]->text(), "typed while locked");  // no reload
        EXPECT_EQ(strCWTime[1], "09:00");
        held.release();
        EXPECT_EQ(held.error(), "");
        EXPECT_EQ(storedDescriptions(), QStringList{"keep me"});
    }
    // Once the other program lets go, the same save goes through.
    env->dialogs.shown.clear();
    board().cmdSave_Click();
    EXPECT_TRUE(env->dialogs.shown.empty());
    EXPECT_EQ(storedDescriptions().size(), 13);
    EXPECT_EQ(storedDescriptions()[1], "typed while locked");
    EXPECT_FALSE(booDataChanged);
}

TEST_F(BusyTest, ALockHeldASecondLetsTheWholeSaveThroughNeverAPart) {
    // A reader lets the save begin and holds up its commit; the others hold
    // up its beginning.
    int n = 0;
    for (const char* lock : {kReader, kWriter, kExclusive}) {
        SCOPED_TRACE(lock);
        env->dialogs.shown.clear();
        const QString text = QStringLiteral("written whole %1").arg(++n);
        board().txtCWDetails[4]->setText(text);
        board().txtCWDetails[9]->setText(text);
        ForeignLock held(env->dbPath(), lock);
        held.holdForOnceWaitedFor(1000);
        board().cmdSave_Click();
        EXPECT_TRUE(held.released()) << "the save did not wait for the lock to go";
        EXPECT_EQ(held.error(), "");
        EXPECT_TRUE(WaitWatch::instance().firstWait()) << "the save did not wait for the lock";
        EXPECT_TRUE(env->dialogs.shown.empty()) << env->dialogs.texts().join(" | ").toStdString();
        const QStringList stored = storedDescriptions();
        ASSERT_EQ(stored.size(), 13);
        EXPECT_EQ(stored[0], "keep me");
        EXPECT_EQ(stored[4], text);
        EXPECT_EQ(stored[9], text);
    }
}

TEST_F(BusyTest, AnAlarmAcrossAnExclusiveLockStillSoundsWithoutABoxFirst) {
    commitRow(2, "Jan 05, 2012", "09:00");
    board().txtCWDetails[2]->setText("wake up");
    tickAt("2012-01-05 08:59:59");
    env->sound.events.clear();
    int boxesBeforeThePlay = -1;
    env->sound.duringPlay = [&](const QString&) { boxesBeforeThePlay = int(env->dialogs.shown.size()); };

    ForeignLock held(env->dbPath(), kExclusive);
    WaitWatch::instance().reset();
    EXPECT_FALSE(endsProgram([&] { tickAt("2012-01-05 09:00:00"); }));
    // Two reads, each waiting at most two seconds.
    EXPECT_TRUE(WaitWatch::instance().firstWait()) << "the alarm's reads did not meet the lock";
    EXPECT_LE(WaitWatch::instance().sleptMs(), 2 * kTwoSeconds);

    EXPECT_EQ(env->sound.beeps(), 1);
    ASSERT_EQ(env->sound.plays(), 1);
    EXPECT_EQ(boxesBeforeThePlay, 0);
    EXPECT_EQ(env->tray.tip(), "[Alarm Clock..]ALARM @ Jan, 05 at 09:00");  // the name read last
    EXPECT_EQ(board().txtCWDetails[2]->text(), "wake up");
    EXPECT_EQ(strCWTime[2], "09:00");
    EXPECT_EQ(board().txtCWDetails[0]->text(), "keep me");
    EXPECT_TRUE(frmChimewick.isLoaded());
}

TEST_F(BusyTest, ReadersAndSettingsMeetingTheLockFailOnTheirOwnWithoutEndingTheProgram) {
    ForeignLock held(env->dbPath(), kExclusive);
    EXPECT_FALSE(endsProgram([&] { EXPECT_EQ(subReturnChimewickName(), ""); }));
    ASSERT_EQ(env->dialogs.shown.size(), 1u);
    EXPECT_EQ(env->dialogs.shown[0].box.text.section('\n', 0, 0), "subReturnChimewickName");
    EXPECT_EQ(env->process.endCalls, 0);
}

TEST(BusyStartup, AFileThatStaysLockedAtStartEndsThroughTheDatabaseMessages) {
    resetModuleVariables();
    TestEnv env;
    env.writeFile(QStringLiteral("alarm.wav"), QByteArray("RIFF"));
    ForeignLock held(env.dbPath(), kExclusive);
    EXPECT_TRUE(endsProgram([] { mdiChimewick(); }));
    ASSERT_EQ(env.dialogs.shown.size(), 2u);
    EXPECT_TRUE(env.dialogs.shown[0].box.text.startsWith("MyDB ERROR,\nFILE PATH:\n" + env.dbPath()));
    EXPECT_EQ(env.dialogs.shown[1].box.text, "The application will now close safely, contact your developer.");
    platform::destroyAllForms();
    resetModuleVariables();
}

}  // namespace
