// The row editors and the open button on the real platform pieces: the
// desktop opener runs a stand-in xdg-open with the address as its one
// argument, and the sound test plays the default sound on the private sound
// server that ./test starts.

#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "board/frmeditwavefilenamepath.h"
#include "platform/services.h"
#include "platform/sound.h"
#include "store/modvariables.h"
#include "tests/support/program.h"
#include "tests/support/recorder.h"

using namespace testing_support;

namespace {

// PATH with a stand-in xdg-open first, which writes its argument count and
// each argument on a line of its own into a file.
class StandInOpener : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        record = dir.filePath("args");
        const QString script = dir.filePath("xdg-open");
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$0.tmp\"\n"
            "mv \"$0.tmp\" \"" +
            QFile::encodeName(record) + "\"\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        oldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(dir.path()) + ":" + oldPath);
    }
    void TearDown() override { qputenv("PATH", oldPath); }
    // A stand-in that records its arguments as the first one does, then
    // waits until the test lets it go, marks that it is ending, and ends
    // with `status`.
    void gatedStandIn(int status) {
        QFile::remove(record);
        QFile::remove(gate());
        QFile::remove(ending());
        QFile f(dir.filePath("xdg-open"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(
            "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$0.tmp\"\n"
            "mv \"$0.tmp\" \"" +
            QFile::encodeName(record) +
            "\"\n"
            "i=0; while [ ! -e \"" +
            QFile::encodeName(gate()) +
            "\" ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i+1)); done\n"
            ": > \"" +
            QFile::encodeName(ending()) + "\"\nexit " + QByteArray::number(status) + "\n");
    }
    QString gate() const { return dir.filePath("go"); }
    QString ending() const { return dir.filePath("ending"); }
    // What the stand-in received, once it has run (the opener does not wait for it).
    QStringList received(int waitMs = 20000) {
        QDeadlineTimer deadline(waitMs);
        while (!QFile::exists(record) && !deadline.hasExpired()) QThread::msleep(20);
        QFile f(record);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    QTemporaryDir dir;
    QString record;
    QByteArray oldPath;
};

TEST_F(StandInOpener, ReceivesExactlyTheAddressAsOneArgumentWithoutAShell) {
    auto opener = platform::makeDesktopUrlOpener();
    // Shell characters would split or run something if a shell saw them.
    const QString url = "https://example.org/a?b=1&c=2;touch%20x$(id)'q'";
    ASSERT_TRUE(opener->open(url, {}));
    EXPECT_EQ(received(), (QStringList{"1", url}));

    // Anything that is not a web address never reaches the desktop.
    QFile::remove(record);
    EXPECT_FALSE(opener->open("file:///etc/passwd", {}));
    EXPECT_FALSE(opener->open("example.org", {}));  // the rule's result is what is opened
    EXPECT_TRUE(received(500).isEmpty());

    // No opener on the PATH at all: a failure, not a success.
    qputenv("PATH", "/nonexistent");
    EXPECT_FALSE(opener->open(url, {}));
}

TEST_F(StandInOpener, TheOpenersEndArrivesLaterAndAFailedOpenShowsTheOpenButtonsBox) {
    struct Case {
        int status;
        const char* cause;  // "": nothing to report
    };
    const Case cases[] = {
        {0, ""},
        {3, "no program is set up on this desktop to open web addresses (status 3)"},
        {4, "(status 4)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        resetModuleVariables();
        TestEnv env;
        env.writeFile("alarm.wav", "RIFF");
        auto real = platform::makeDesktopUrlOpener();
        platform::services().url = real.get();
        mdiChimewick();
        gatedStandIn(c.status);
        frmChimewick().txtURL[0]->setText("https://example.org/page");
        frmChimewick().cmdOpenURL[0]->click();

        // The click is over while the opener still runs: nothing waited for it.
        EXPECT_EQ(received(), (QStringList{"1", "https://example.org/page"}));
        EXPECT_TRUE(env.dialogs.shown.empty());
        EXPECT_FALSE(QFile::exists(ending()));

        QFile(gate()).open(QIODevice::WriteOnly);
        // A failure's box is waited for. A successful open shows nothing:
        // once the opener has ended, its end gets a second to arrive.
        QDeadlineTimer deadline(30000);
        std::optional<QDeadlineTimer> settling;
        while (env.dialogs.shown.empty() && !deadline.hasExpired() && !(settling && settling->hasExpired())) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (!*c.cause && !settling && QFile::exists(ending())) settling = QDeadlineTimer(1000);
        }
        if (!*c.cause) {
            EXPECT_TRUE(env.dialogs.shown.empty());
        } else {
            ASSERT_EQ(env.dialogs.shown.size(), 1u);
            const auto& box = env.dialogs.shown[0].box;
            EXPECT_TRUE(box.text.startsWith(
                "cmdOpenURL_Click\n429\nThe desktop could not open the web address: https://example.org/page\n"))
                << box.text.toStdString();
            EXPECT_TRUE(box.text.contains(c.cause)) << box.text.toStdString();
            EXPECT_EQ(box.title, "");
            EXPECT_EQ(box.buttons, platform::Buttons::Ok);
        }
        platform::destroyAllForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    resetModuleVariables();
}

TEST(SoundTestOnTheServer, DefaultPathThenSoundTestPlaysTheShippedChime) {
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
        if (qgetenv("CHIMEWICK_NO_SOUND_SERVER") == "1") GTEST_SKIP() << "CHIMEWICK_NO_SOUND_SERVER=1";
        FAIL() << "PULSE_SERVER is not set: run the tests through ./test";
    }
    // A sink of this test's own, so other tests playing at the same time are not heard.
    const QString sink = QStringLiteral("chimewick_editor_%1").arg(getpid());
    QProcess load;
    load.start("pactl", {"load-module", "module-null-sink", "sink_name=" + sink, "rate=44100", "norewinds=1"});
    ASSERT_TRUE(load.waitForFinished(10000));
    const QString module = QString::fromUtf8(load.readAllStandardOutput()).trimmed();
    ASSERT_EQ(load.exitCode(), 0) << load.readAllStandardError().toStdString();
    const QByteArray oldSink = qgetenv("PULSE_SINK");
    qputenv("PULSE_SINK", sink.toUtf8());

    resetModuleVariables();
    {
        TestEnv env;
        ASSERT_TRUE(QFile::copy(CHIMEWICK_APP_DIR "/alarm.wav", env.folder() + "/alarm.wav"));
        auto real = platform::makePulseSoundPlayer();
        platform::services().sound = real.get();
        mdiChimewick();
        frmChimewick().cmdSoundRow_Click(0);
        auto& w = frmEditWAVEFileNamePath();
        w.cmdDefaultPath->click();
        MonitorRecorder rec((sink + ".monitor").toStdString());
        ASSERT_TRUE(rec.ok()) << rec.error();
        w.cmdSoundTest->click();
        QThread::msleep(300);
        rec.stop();
        const auto samples = rec.samples();
        const long loud = std::count_if(samples.begin(), samples.end(), [](int16_t s) { return std::abs(s) > 1000; });
        EXPECT_GT(loud, MonitorRecorder::kRate / 10) << "the chime did not reach the sink";
        EXPECT_TRUE(env.dialogs.shown.empty());
        platform::destroyAllForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    resetModuleVariables();
    if (oldSink.isEmpty())
        qunsetenv("PULSE_SINK");
    else
        qputenv("PULSE_SINK", oldSink);
    QProcess::execute("pactl", {"unload-module", module});
}

}  // namespace
