// The real sound player (makePulseSoundPlayer) as the board uses it, on the
// private sound server that ./test starts: a long sound that a stop ends
// while the window goes on, a server that refuses at first, and what the
// board plays for each kind of row file. Each test plays through a null sink
// of its own and records its monitor.

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iostream>
#include <numbers>
#include <optional>
#include <thread>
#include <vector>

#include "board/frmchimewick.h"
#include "mainwindow/mdichimewick.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/sound.h"
#include "store/modvariables.h"
#include "tests/support/fakes.h"
#include "tests/support/recorder.h"
#include "tests/support/soundtest.h"

namespace {

using namespace testing_support;
using Outcome = platform::PlayResult::Outcome;
using Recorder = testing_support::MonitorRecorder;
constexpr int kRecordRate = Recorder::kRate;

// Seconds of 10 ms pieces that hold sound (above -30 dBFS; an idle null
// sink gives exact zeros).
double loudSeconds(const std::vector<int16_t>& s) {
    constexpr size_t piece = kRecordRate / 100;
    size_t loud = 0;
    for (size_t i = 0; i + piece <= s.size(); i += piece)
        if (std::any_of(s.begin() + long(i), s.begin() + long(i + piece), [](int16_t v) { return std::abs(v) > 1000; }))
            ++loud;
    return double(loud) / 100.0;
}

// Seconds from the first to the last loud sample.
double loudSpan(const std::vector<int16_t>& s) {
    const auto loud = [](int16_t v) { return std::abs(v) > 1000; };
    const auto first = std::find_if(s.begin(), s.end(), loud);
    if (first == s.end()) return 0;
    const auto last = std::find_if(s.rbegin(), s.rend(), loud);
    return double(std::distance(first, last.base())) / kRecordRate;
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return path;
}

class SoundPlay : public testing_support::NullSinkTest {
protected:
    // Everything the sink played during the call and in the 400 ms after it.
    template <class Call>
    std::vector<int16_t> hear(Call call) {
        Recorder rec(monitor());
        EXPECT_TRUE(rec.ok()) << rec.error();
        if (!rec.ok()) return {};
        call();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        rec.stop();
        return rec.samples();
    }
};

TEST_F(SoundPlay, StopEndsALongPlayWithinHalfASecondAndTheWindowAnswersMeanwhile) {
    const QString path = file("long.wav");
    ASSERT_TRUE(writeTone(path, 20.0, 1000.0));
    Recorder rec(monitor());
    ASSERT_TRUE(rec.ok()) << rec.error();

    // A timer of the window thread watches the sink; once a second of the
    // tone has arrived there, it asks for the stop.
    int looks = 0;
    double heardAtStop = -1;
    std::optional<SteadyClock::time_point> stoppedAt;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        ++looks;
        if (stoppedAt) return;
        const double heard = loudSeconds(rec.samples());
        if (heard < 1.0) return;
        heardAtStop = heard;
        stoppedAt = SteadyClock::now();
        player_->stop();
    });
    watch.start();
    const platform::PlayResult r = player_->playSync(path);
    watch.stop();
    ASSERT_TRUE(stoppedAt) << "the play returned before the stop, after " << looks << " looks";
    const double stopToReturn = secondsSince(*stoppedAt);
    EXPECT_EQ(r.outcome, Outcome::Stopped);
    EXPECT_GE(looks, 20) << "the window thread's events were not handled during the play";

    // What was still on its way reaches the sink within a second more of
    // the sink's own playing (counted in its samples, not by the clock).
    const size_t untilFrames = rec.frames() + size_t(kRecordRate);
    for (int i = 0; i < 1000 && rec.frames() < untilFrames; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    rec.stop();
    const double heardAfter = loudSeconds(rec.samples()) - heardAtStop;
    EXPECT_LT(heardAfter, 0.5) << "the sound went on after the stop";
    // The call itself returns soon after the stop (generous on a busy machine).
    EXPECT_LT(stopToReturn, 2.0);
    std::cout << "sound after the stop: " << heardAfter << " s; stop to return: " << stopToReturn << " s\n";
}

// A socket that is there but refuses every connection, as a server whose
// listening queue is full does.
class RefusingSocket {
public:
    explicit RefusingSocket(const QString& path) : path_(QFile::encodeName(path)) {
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, path_.constData(), sizeof(addr.sun_path) - 1);
        ok_ = fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;  // no listen()
    }
    ~RefusingSocket() { close(); }
    bool ok() const { return ok_; }
    void close() {
        if (fd_ >= 0) {
            ::close(fd_);
            unlink(path_.constData());
        }
        fd_ = -1;
    }

private:
    QByteArray path_;
    int fd_ = -1;
    bool ok_ = false;
};

TEST_F(SoundPlay, ARefusedConnectionIsTriedAgainForAboutASecond) {
    const QByteArray real = qgetenv("PULSE_SERVER");
    ASSERT_TRUE(real.startsWith("unix:")) << "the test server is reached through a socket file";
    const QString tone = file("tone.wav");
    ASSERT_TRUE(writeTone(tone, 0.5, 1000.0));
    const QString standIn = file("busy");
    RefusingSocket refusing(standIn);
    ASSERT_TRUE(refusing.ok());
    const QByteArray standInServer = "unix:" + QFile::encodeName(standIn);

    // Refused throughout: the play gives up, after trying for a while.
    {
        ScopedEnv server("PULSE_SERVER", standInServer);
        const auto start = SteadyClock::now();
        const platform::PlayResult refused = player_->playSync(tone);
        const double gaveUpAfter = secondsSince(start);
        EXPECT_EQ(refused.outcome, Outcome::NoSound);
        EXPECT_TRUE(refused.reason.contains("refused")) << refused.reason.toStdString();
        EXPECT_GE(gaveUpAfter, 0.9) << "gave up at the first refusal";
        EXPECT_LT(gaveUpAfter, 4.0);
    }

    // Refused at first, then the server answers in its place: the play
    // goes through.
    Recorder rec(monitor());  // on the real server
    ASSERT_TRUE(rec.ok()) << rec.error();
    platform::PlayResult r;
    {
        ScopedEnv server("PULSE_SERVER", standInServer);
        std::thread answer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            refusing.close();
            EXPECT_EQ(symlink(real.mid(5).constData(), QFile::encodeName(standIn).constData()), 0);
        });
        r = player_->playSync(tone);
        answer.join();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    rec.stop();
    EXPECT_TRUE(r.played()) << r.reason.toStdString();
    EXPECT_NEAR(loudSeconds(rec.samples()), 0.5, 0.1);
}

// A block-encoded file plays for the length its header declares: what
// fills its last block is not played after the sound.
TEST_F(SoundPlay, AnAdpcmFilePlaysForItsDeclaredLengthOnly) {
    const std::pair<const char*, int> encodings[] = {{"MS_ADPCM", SF_FORMAT_MS_ADPCM},
                                                     {"IMA_ADPCM", SF_FORMAT_IMA_ADPCM}};
    for (const auto& [name, subtype] : encodings) {
        for (int channels : {1, 2}) {
            SCOPED_TRACE(std::string(name) + (channels == 1 ? " mono" : " stereo"));
            const QString path = file("adpcm.wav");
            ASSERT_TRUE(writeTone(path, subtype, channels, 22050, 0.5, 1000.0));
            const auto heard = hear([&] { EXPECT_TRUE(player_->playSync(path).played()); });
            EXPECT_NEAR(loudSpan(heard), 0.5, 0.015);
        }
    }
}

// What a row's sound file makes the board play: a file that is missing or
// holds nothing playable is stood in for by the default, and the tooltip
// says which and why.
TEST_F(SoundPlay, EachKindOfRowFileAndWhatTheBoardPlaysForIt) {
    resetModuleVariables();
    testing_support::TestEnv env;
    // The default lasts 1.0 s and the row's own sound 0.4 s: what was heard
    // tells which played.
    ASSERT_TRUE(writeTone(env.folder() + "/alarm.wav", 1.0, 500.0));
    platform::services().sound = player_.get();
    mdiChimewick();
    auto& b = frmChimewick();

    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(file("picture.wav"), "PNG"));
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.wav"));
    ASSERT_TRUE(writeTone(file("row.wav"), 0.4, 1000.0));
    ASSERT_TRUE(writeTone(file("two.wav"), 2.0, 1000.0));
    const QByteArray two = fileBytes(file("two.wav"));
    struct Case {
        const char* name;
        QString path;
        double heard;
        QString tip;  // "Played: ", "File Not Found: " or "Could Not Play: ", then the path
    };
    const Case cases[] = {
        {"missing", file("gone.wav"), 1.0, "File Not Found: "},
        {"folder", file("folder.wav"), 1.0, "File Not Found: "},
        {"0-byte", writeBytes(file("empty.wav"), {}), 1.0, "Could Not Play: "},
        {"PNG", file("picture.wav"), 1.0, "Could Not Play: "},
        {"truncated header", writeBytes(file("header.wav"), two.left(30)), 1.0, "Could Not Play: "},
        {"valid", file("row.wav"), 0.4, "Played: "},
        // The header tells of 2 s and 0.2 s of it is there: that part plays.
        {"truncated data", writeBytes(file("part.wav"), two.left(44 + 2 * 8820)), 0.2, "Played: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b.chkSoundOnOff->setValue(1);
        b.txtWAVEFileNamePath[0]->setText(c.path);
        const auto heard = hear([&] { b.subPlayRowSound(0); });
        EXPECT_NEAR(loudSeconds(heard), c.heard, 0.15);
        const QString tip = platform::toolTipText(b.chkSoundOnOff);
        if (c.tip == "Could Not Play: ") {
            // The path, then why in brackets.
            EXPECT_TRUE(tip.startsWith(c.tip + c.path + " (") && tip.endsWith(')') &&
                        tip.size() > (c.tip + c.path).size() + 4)
                << tip.toStdString();
        } else {
            EXPECT_EQ(tip, c.tip + c.path);
        }
        EXPECT_TRUE(booSoundOn);
        EXPECT_EQ(b.chkSoundOnOff->value(), 1);
    }
    platform::destroyAllForms();
    resetModuleVariables();
}

}  // namespace
