// "chimewick.mdb" becoming unusable while the program runs: made read-only,
// unchangeable, mounted read-only, deleted, replaced by a folder, or its disk
// full. Each operation reports it in one box, stores or reloads nothing, and
// the program, the board and its unsaved rows stay, so that a later Save,
// once the file is mended, stores them. Tests run as root, which ignores a
// file's mode: the breakages are those that hold for root too.

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <csignal>
#include <functional>

#include "colours/colourmenus.h"
#include "colours/frmcustomcolors.h"
#include "platform/database.h"
#include "store/modvariables.h"
#include "tests/support/program.h"

using namespace testing_support;

namespace {

// Runs a system tool without a shell; true when it ended with status 0.
bool run(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The descriptions stored in the file, read without changing it (also while
// the program could not open it).
QStringList storedDescriptions(const QString& path) {
    sqlite3* db = nullptr;
    QStringList out;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT strchimewick FROM tblchimewick ORDER BY lngchimewickid", -1, &st, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                const auto* t = sqlite3_column_text(st, 0);
                out << (t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString());
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// One way the file becomes unusable, and its mending. make() returns false
// when this machine cannot do it (no chattr, no mounts allowed).
struct Breakage {
    const char* what;
    std::function<bool(const QString& path)> make;
    std::function<void(const QString& path)> mend;
    QString cause;  // what the box says of the cause
};

std::vector<Breakage> breakages() {
    auto folderOf = [](const QString& path) { return QFileInfo(path).absolutePath(); };
    return {
        {"read-only by its mode", [](const QString& p) { return ::chmod(QFile::encodeName(p), 0444) == 0; },
         [](const QString& p) { ::chmod(QFile::encodeName(p), 0644); }, "read-only"},
        {"unchangeable (chattr +i)",
         [](const QString& p) {
             return run("chattr", {"+i", p});
         },
         [](const QString& p) {
             run("chattr", {"-i", p});
         },
         "operation not permitted"},
        {"on a read-only mount",
         [folderOf](const QString& p) {
             const QString dir = folderOf(p);
             if (!run("mount", {"--bind", dir, dir})) return false;
             if (run("mount", {"-o", "remount,bind,ro", dir})) return true;
             run("umount", {dir});
             return false;
         },
         [folderOf](const QString& p) { run("umount", {folderOf(p)}); }, "read-only file system"},
        {"deleted", [](const QString& p) { return QFile::rename(p, p + ".aside"); },
         [](const QString& p) { QFile::rename(p + ".aside", p); }, "Could not find file"},
        {"a folder in its place", [](const QString& p) { return QFile::rename(p, p + ".aside") && QDir().mkdir(p); },
         [](const QString& p) {
             QDir().rmdir(p);
             QFile::rename(p + ".aside", p);
         },
         "A folder of that name stands in its place"},
    };
}

Breakage breakage(const char* what) {
    for (const auto& b : breakages())
        if (QLatin1String(b.what) == QLatin1String(what)) return b;
    throw std::logic_error("no such breakage");
}

class UnusableDatabaseTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        env->sql("INSERT INTO tblchimewick (dtchimewickhhnn, strchimewick) VALUES ('06:30:00', 'keep me');");
        start();
        env->dialogs.shown.clear();
    }
    void TearDown() override {
        if (mend_) mend_(env->dbPath());
        ProgramTest::TearDown();
    }
    // Breaks the file until mend() or the end of the test; false when the
    // machine cannot.
    bool breakFile(const Breakage& b) {
        if (!b.make(env->dbPath())) return false;
        mend_ = b.mend;
        return true;
    }
    void mend() {
        if (mend_) mend_(env->dbPath());
        mend_ = nullptr;
    }
    QStringList boxes() const {
        QStringList l;
        for (const auto& s : env->dialogs.shown) l << s.box.text;
        return l;
    }

private:
    std::function<void(const QString&)> mend_;
};

TEST_F(UnusableDatabaseTest, SaveAndRevertReportOnceKeepTheBoardAndALaterSaveStoresIt) {
    int tried = 0;
    for (const auto& broken : breakages()) {
        SCOPED_TRACE(broken.what);
        auto& b = board();
        const QString typed = QStringLiteral("typed while %1").arg(broken.what);
        b.txtCWDetails[1]->setText(typed);
        commitRow(1, "Jan 05, 2012", "09:00");
        const QStringList storedBefore = storedDescriptions(env->dbPath());
        if (!breakFile(broken)) {
            std::printf("note: this machine cannot make the file %s; that case is left out\n", broken.what);
            continue;
        }
        ++tried;

        env->dialogs.shown.clear();
        EXPECT_FALSE(endsProgram([&] { b.cmdSave_Click(); }));
        ASSERT_EQ(env->dialogs.shown.size(), 1u) << boxes().join(" | ").toStdString();
        const QString text = env->dialogs.shown[0].box.text;
        EXPECT_EQ(text.section('\n', 0, 0), "basSaveChimewicks");
        EXPECT_TRUE(text.contains(env->dbPath())) << text.toStdString();
        EXPECT_TRUE(text.contains(broken.cause, Qt::CaseInsensitive)) << text.toStdString();
        EXPECT_TRUE(booDataChanged);
        EXPECT_EQ(b.txtCWDetails[1]->text(), typed);
        EXPECT_EQ(b.txtCWTime[1]->text(), "09:00");
        EXPECT_EQ(strCWDate[1], "Jan 05, 2012");
        EXPECT_EQ(b.txtCWDetails[0]->text(), "keep me");

        // Revert: the question, then one box; the board stays as typed.
        env->dialogs.shown.clear();
        EXPECT_FALSE(endsProgram([&] { b.cmdLoad_Click(); }));
        ASSERT_EQ(env->dialogs.shown.size(), 2u) << boxes().join(" | ").toStdString();
        EXPECT_EQ(env->dialogs.shown[0].box.title, "UNDO and RELOAD PREVIOUS DATA: ARE YOU SURE?");
        EXPECT_EQ(env->dialogs.shown[1].box.text.section('\n', 0, 0), "basLoadChimewicks");
        EXPECT_TRUE(env->dialogs.shown[1].box.text.contains(env->dbPath()));
        EXPECT_TRUE(booDataChanged);
        EXPECT_EQ(b.txtCWDetails[1]->text(), typed);
        EXPECT_EQ(env->process.endCalls, 0);

        // Mended: nothing of the failed save is in the file, and Save stores the rows.
        mend();
        EXPECT_EQ(storedDescriptions(env->dbPath()), storedBefore);
        env->dialogs.shown.clear();
        b.cmdSave_Click();
        EXPECT_TRUE(env->dialogs.shown.empty()) << boxes().join(" | ").toStdString();
        const QStringList stored = storedDescriptions(env->dbPath());
        ASSERT_EQ(stored.size(), 13);
        EXPECT_EQ(stored[0], "keep me");
        EXPECT_EQ(stored[1], typed);
        EXPECT_FALSE(booDataChanged);
    }
    EXPECT_GE(tried, 3);  // the mode, the deletion and the folder work everywhere
}

TEST_F(UnusableDatabaseTest, EverySettingAndNameStoreReportsOnceAndTheProgramRunsOn) {
    struct Case {
        const char* what;
        std::function<void()> before;  // while the file is still usable
        std::function<void()> act;
        const char* box;  // the one box's first line
        std::function<void()> after = [] {};
    };
    const Case cases[] = {
        {"a setting menu", [] {}, [this] { frame().mnuSoundOff_Click(); }, "mnuSoundOff_Click"},
        {"the question setting", [] {}, [this] { frame().mnuDonotAskAnyMoreQuestions_Click(); },
         "mnuDonotAskAnyMoreQuestions_Click"},
        {"the play count", [] {},
         [this] {
             board().txtSoundOffTimes->setText("4");
             board().txtSoundOffTimes_LostFocus();
         },
         "txtSoundOffTimes_LostFocus"},
        {"the program name", [this] { env->dialogs.inputs.push_back("Renamed"); },
         [this] { frame().mnuChangeProgramName_Click(); }, "subChimewickCaptionModify",
         [this] { EXPECT_EQ(frame().caption(), "Alarm Clock"); }},
        {"the custom scheme", [] {}, [this] { frame().mnuColorCustom_Click(); }, "mnuColorCustom_Click"},
        {"Modify Custom Colors", [] {}, [] { mnuColorCustomModify_Click(); }, "mnuColorCustom_Click"},
        {"Apply in the colour editor", [] { mnuColorCustomModify_Click(); }, [] { frmCustomColors().cmdApply_Click(); },
         "Err_subSetColorPicked"},
        {"hiding into the notification area", [] {}, [this] { frame().mnuMinimizeToTrayNow_Click(); },
         "subReturnChimewickName"},
    };
    const Breakage deleted = breakage("deleted");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        closeProgram();
        start();
        board().txtCWDetails[2]->setText("typed first");
        c.before();
        env->dialogs.shown.clear();
        ASSERT_TRUE(breakFile(deleted));
        EXPECT_FALSE(endsProgram(c.act));
        ASSERT_EQ(env->dialogs.shown.size(), 1u) << boxes().join(" | ").toStdString();
        EXPECT_EQ(env->dialogs.shown[0].box.text.section('\n', 0, 0), c.box);
        EXPECT_TRUE(env->dialogs.shown[0].box.text.contains(env->dbPath()));
        EXPECT_EQ(env->process.endCalls, 0);
        EXPECT_EQ(board().txtCWDetails[2]->text(), "typed first");
        EXPECT_TRUE(booDataChanged);
        c.after();
        mend();
    }
}

TEST_F(UnusableDatabaseTest, AnAlarmWithTheFileGoneSoundsWithoutABoxFirst) {
    commitRow(2, "Jan 05, 2012", "09:00");
    board().txtCWDetails[2]->setText("wake up");
    tickAt("2012-01-05 08:59:59");
    env->sound.events.clear();
    env->dialogs.shown.clear();
    int boxesBeforeThePlay = -1;
    env->sound.duringPlay = [&](const QString&) { boxesBeforeThePlay = int(env->dialogs.shown.size()); };
    ASSERT_TRUE(breakFile(breakage("deleted")));
    EXPECT_FALSE(endsProgram([&] { tickAt("2012-01-05 09:00:00"); }));
    ASSERT_EQ(env->sound.plays(), 1);
    EXPECT_EQ(boxesBeforeThePlay, 0);
    EXPECT_EQ(env->tray.tip(), "[Alarm Clock..]ALARM @ Jan, 05 at 09:00");  // the name read last
    EXPECT_EQ(board().txtCWDetails[2]->text(), "wake up");
    EXPECT_EQ(env->process.endCalls, 0);
}

TEST(UnusableDatabaseAtStartup, AFileThatCannotBeOpenedStillEndsTheProgram) {
    for (const auto& broken : breakages()) {
        SCOPED_TRACE(broken.what);
        resetModuleVariables();
        TestEnv env;
        env.writeFile(QStringLiteral("alarm.wav"), QByteArray("RIFF"));
        if (!broken.make(env.dbPath())) continue;
        const bool ended = endsProgram([] { mdiChimewick(); });
        broken.mend(env.dbPath());
        EXPECT_TRUE(ended);
        EXPECT_EQ(env.process.endCalls, 1);
        platform::destroyAllForms();
        resetModuleVariables();
    }
}

// ---- a full disk ---------------------------------------------------------------

// A small disk of the test's own, holding the program folder: the database,
// the sound and a filler that takes up all the space left.
class FullDisk {
public:
    explicit FullDisk(const QString& at) : at_(at) {
        QDir().mkpath(at);
        mounted_ = run("mount", {"-t", "tmpfs", "-o", "size=1m", "tmpfs", at});
    }
    ~FullDisk() {
        if (mounted_) run("umount", {"-l", at_});
    }
    bool mounted() const { return mounted_; }
    // Writes until the disk refuses more.
    void fill() {
        QFile f(at_ + "/filler");
        if (!f.open(QIODevice::WriteOnly)) return;
        const QByteArray block(4096, 'x');
        while (f.write(block) == block.size() && f.flush()) {
        }
        // Whatever the last block left over, a byte at a time.
        while (f.write("x", 1) == 1 && f.flush()) {
        }
    }
    void free() { QFile::remove(at_ + "/filler"); }

private:
    QString at_;
    bool mounted_ = false;
};

TEST(FullDiskSave, OneFailedSaveShowsOneBoxKeepsTheOldRowsAndALaterSaveStoresThem) {
    resetModuleVariables();
    TestEnv env;
    const QString folder = env.folder() + "/disk";
    FullDisk disk(folder);
    if (!disk.mounted()) GTEST_SKIP() << "this machine lets no test mount a small disk";
    env.makeDatabase(folder + "/chimewick.mdb");
    {
        QFile wav(folder + "/alarm.wav");
        ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
        wav.write("RIFF");
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((folder + "/chimewick.mdb").toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    sqlite3_exec(db, "INSERT INTO tblchimewick (strchimewick) VALUES ('old one'), ('old two');", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
    env.process.folder = folder;
    mdiChimewick();
    auto& b = frmChimewick();
    for (int i = 0; i < 13; ++i) b.txtCWDetails[i]->setText(QStringLiteral("new %1 ").arg(i) + QString(40, 'n'));
    disk.fill();

    env.dialogs.shown.clear();
    EXPECT_FALSE(endsProgram([&] { b.cmdSave_Click(); }));
    ASSERT_EQ(env.dialogs.shown.size(), 1u);
    EXPECT_EQ(env.dialogs.shown[0].box.text.section('\n', 0, 0), "basSaveChimewicks");
    EXPECT_EQ(storedDescriptions(folder + "/chimewick.mdb"), (QStringList{"old one", "old two"}));
    EXPECT_TRUE(booDataChanged);
    EXPECT_TRUE(b.txtCWDetails[12]->text().startsWith("new 12 "));

    disk.free();
    env.dialogs.shown.clear();
    b.cmdSave_Click();
    EXPECT_TRUE(env.dialogs.shown.empty());
    const QStringList stored = storedDescriptions(folder + "/chimewick.mdb");
    ASSERT_EQ(stored.size(), 13);
    EXPECT_TRUE(stored[12].startsWith("new 12 "));
    platform::destroyAllForms();
    resetModuleVariables();
}

// Where no test may mount a disk, the file size limit of the process stands
// in for the full disk: the file cannot grow, and neither can its journal.
TEST(FullDiskSave, AFileThatCannotGrowShowsOneBoxForOneSave) {
    resetModuleVariables();
    TestEnv env;
    env.writeFile(QStringLiteral("alarm.wav"), QByteArray("RIFF"));
    env.sql("INSERT INTO tblchimewick (strchimewick) VALUES ('old one');");
    mdiChimewick();
    auto& b = frmChimewick();
    for (int i = 0; i < 13; ++i) b.txtCWDetails[i]->setText(QStringLiteral("new %1 ").arg(i) + QString(40, 'n'));

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    tight.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    env.dialogs.shown.clear();
    const bool ended = endsProgram([&] { b.cmdSave_Click(); });
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ended);
    EXPECT_EQ(env.dialogs.shown.size(), 1u);
    EXPECT_EQ(storedDescriptions(env.dbPath()), QStringList{"old one"});
    EXPECT_TRUE(booDataChanged);
    env.dialogs.shown.clear();
    b.cmdSave_Click();
    EXPECT_TRUE(env.dialogs.shown.empty());
    EXPECT_EQ(storedDescriptions(env.dbPath()).size(), 13);
    platform::destroyAllForms();
    resetModuleVariables();
}

}  // namespace
