// Another program holding "chimewick.mdb" locked (a backup tool, a database
// browser): saves change all or nothing, alarms still sound, and the
// program runs on. The lock is a second SQLite connection to the real file.

#include <sqlite3.h>

#include <QElapsedTimer>
#include <chrono>
#include <thread>

#include "platform/database.h"
#include "store/modvariables.h"
#include "store/settings.h"
#include "tests/support/program.h"

using namespace testing_support;
using platform::Database;
using platform::RecordsetKind;

namespace {

// A second connection holding a lock on the file until it is released.
class ForeignLock {
public:
    ForeignLock(const QString& path, const char* begin) {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the file a second time");
        exec(begin);
    }
    ~ForeignLock() {
        if (releaser_.joinable()) releaser_.join();
        release();
        sqlite3_close(db_);
    }
    void release() {
        if (sqlite3_get_autocommit(db_) == 0) exec("COMMIT");
    }
    // Releases the lock from another thread after `ms`, while this thread waits.
    void releaseAfter(int ms) {
        releaser_ = std::thread([this, ms] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            release();
        });
    }

private:
    void exec(const char* sql) {
        char* msg = nullptr;
        const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &msg);
        const std::string m = msg ? msg : "";
        sqlite3_free(msg);
        if (rc != SQLITE_OK) throw std::runtime_error("foreign lock: " + m);
    }
    sqlite3* db_ = nullptr;
    std::thread releaser_;
};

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
        ForeignLock held(env->dbPath(), lock);
        QElapsedTimer took;
        took.start();
        EXPECT_FALSE(endsProgram([&] { b.cmdSave_Click(); }));
        // One bounded wait for the whole save, not one per statement (loosely
        // bounded: a slow machine only adds to the fixed wait).
        EXPECT_LT(took.elapsed(), 3 * Database::kBusyWaitMs + 3000);

        ASSERT_EQ(env->dialogs.shown.size(), 1u) << env->dialogs.texts().join(" | ").toStdString();
        EXPECT_EQ(env->dialogs.shown[0].box.text.section('\n', 0, 1),
                  "basSaveChimewicks\n" + QString::number(platform::dberr::Locked));
        EXPECT_TRUE(booDataChanged);
        EXPECT_EQ(b.txtCWDetails[1]->text(), "typed while locked");  // no reload
        EXPECT_EQ(strCWTime[1], "09:00");
        held.release();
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

TEST_F(BusyTest, ALockReleasedPartWayLeavesTheWholeSaveNeverAPart) {
    board().txtCWDetails[4]->setText("written whole");
    ForeignLock reader(env->dbPath(), kReader);  // lets the save begin; holds up its commit
    reader.releaseAfter(Database::kBusyWaitMs / 4);
    board().cmdSave_Click();
    EXPECT_TRUE(env->dialogs.shown.empty()) << env->dialogs.texts().join(" | ").toStdString();
    const QStringList stored = storedDescriptions();
    ASSERT_EQ(stored.size(), 13);
    EXPECT_EQ(stored[0], "keep me");
    EXPECT_EQ(stored[4], "written whole");
}

TEST_F(BusyTest, AnAlarmAcrossAnExclusiveLockStillSoundsWithoutABoxFirst) {
    commitRow(2, "Jan 05, 2012", "09:00");
    board().txtCWDetails[2]->setText("wake up");
    tickAt("2012-01-05 08:59:59");
    env->sound.events.clear();
    int boxesBeforeThePlay = -1;
    env->sound.duringPlay = [&](const QString&) { boxesBeforeThePlay = int(env->dialogs.shown.size()); };

    ForeignLock held(env->dbPath(), kExclusive);
    QElapsedTimer took;
    took.start();
    EXPECT_FALSE(endsProgram([&] { tickAt("2012-01-05 09:00:00"); }));
    EXPECT_LT(took.elapsed(), 2 * Database::kBusyWaitMs + 3000);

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
