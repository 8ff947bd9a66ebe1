// The real sound layer (makePulseSoundPlayer) on the private sound server that
// ./test starts: each test plays through its own null sink and records that
// sink's monitor at the same time, so it sees what actually reached the server
// and when.

#include <gtest/gtest.h>
#include <pulse/error.h>
#include <pulse/simple.h>
#include <sndfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "board/frmchimewick.h"
#include "mainwindow/mdichimewick.h"
#include "platform/forms.h"
#include "platform/sound.h"
#include "store/modvariables.h"
#include "tests/support/fakes.h"
#include "tests/support/recorder.h"
#include "tests/support/soundtest.h"

namespace {

using namespace testing_support;
constexpr int kRecordRate = 44100;
// |sample| above this counts as sound: -30 dBFS, far above the silence of an
// idle null sink (exact zeros) and far below the test tones.
constexpr int kLoud = 1000;

const QString kChime = QStringLiteral(CHIMEWICK_APP_DIR "/alarm.wav");

using Recorder = testing_support::MonitorRecorder;

// The stretch from the first to the last loud sample.
struct Loud {
    bool any = false;
    size_t first = 0;
    size_t last = 0;
    double seconds() const { return any ? double(last - first + 1) / kRecordRate : 0.0; }
};

Loud loudPart(const std::vector<int16_t>& s) {
    Loud l;
    for (size_t i = 0; i < s.size(); ++i) {
        if (std::abs(s[i]) <= kLoud) continue;
        if (!l.any) l.first = i;
        l.any = true;
        l.last = i;
    }
    return l;
}

// The share of the signal's power (over the loud part) that lies at `hz`:
// about 1 for a clean tone at that pitch, about 0 for a tone elsewhere.
double toneShare(const std::vector<int16_t>& s, const Loud& l, double hz) {
    if (!l.any) return 0.0;
    double re = 0, im = 0, energy = 0;
    const double w = 2.0 * std::numbers::pi * hz / kRecordRate;
    for (size_t i = l.first; i <= l.last; ++i) {
        const double x = s[i];
        re += x * std::cos(w * double(i - l.first));
        im -= x * std::sin(w * double(i - l.first));
        energy += x * x;
    }
    const double n = double(l.last - l.first + 1);
    return energy > 0 ? 2.0 * (re * re + im * im) / (n * n) / (energy / n) : 0.0;
}

int peakOf(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
    int peak = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(int(s[i])));
    return peak;
}

// Stretches of silence inside the loud part longer than 1 ms: where the sound
// broke off and went on later. A tone of 1000 Hz is never that long within
// the threshold of silence.
std::string gapsIn(const std::vector<int16_t>& s, const Loud& l) {
    std::string text;
    size_t quiet = 0;
    for (size_t i = l.first; l.any && i <= l.last; ++i) {
        if (std::abs(s[i]) <= kLoud) {
            ++quiet;
            continue;
        }
        if (quiet > kRecordRate / 1000)
            text += " " + std::to_string(quiet * 1000 / kRecordRate) + " ms at " +
                    std::to_string((i - quiet - l.first) * 1000 / kRecordRate) + " ms;";
        quiet = 0;
    }
    return text.empty() ? std::string("no breaks in the sound") : "the sound broke off:" + text;
}

class RealSound : public testing_support::NullSinkTest {
protected:
    // What one call did: how long it took, what the sink played during the
    // call and what it played in all (the recording goes on a little after).
    struct Heard {
        double elapsed = 0;
        std::vector<int16_t> atReturn;
        std::vector<int16_t> all;
    };
    template <class Call>
    Heard hear(Call call) {
        Heard h;
        Recorder rec(monitor());
        EXPECT_TRUE(rec.ok()) << rec.error();
        if (!rec.ok()) return h;
        const auto start = SteadyClock::now();
        call();
        h.elapsed = secondsSince(start);
        h.atReturn = rec.samples();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        rec.stop();
        EXPECT_TRUE(rec.error().empty()) << rec.error();
        h.all = rec.samples();
        return h;
    }
};

TEST_F(RealSound, PlaysAFileAndReturnsOnlyOnceItHasPlayed) {
    const QString path = file("tone.wav");
    ASSERT_TRUE(writeTone(path, SF_FORMAT_PCM_16, 1, 44100, 1.0, 1000.0));
    const Heard h = hear([&] { player_->playSync(path); });

    const Loud all = loudPart(h.all);
    ASSERT_TRUE(all.any) << "nothing reached the sink";
    EXPECT_NEAR(all.seconds(), 1.0, 0.1) << gapsIn(h.all, all);
    EXPECT_GT(toneShare(h.all, all, 1000.0), 0.8) << gapsIn(h.all, all);
    EXPECT_LT(toneShare(h.all, all, 1500.0), 0.05);
    EXPECT_NEAR(peakOf(h.all), 16384, 16384 * 0.1) << "played at another level than the file's";

    // By the time playSync returned the whole tone had been played.
    EXPECT_GE(h.elapsed, 0.97);
    EXPECT_LT(h.elapsed, 1.0 + 2.0);
    EXPECT_GT(loudPart(h.atReturn).seconds(), all.seconds() - 0.04) << "returned before the tone had played";
}

// Seconds of 10 ms pieces that hold sound.
double loudSeconds(const std::vector<int16_t>& s) {
    constexpr size_t piece = kRecordRate / 100;
    size_t loud = 0;
    for (size_t i = 0; i + piece <= s.size(); i += piece)
        if (std::any_of(s.begin() + long(i), s.begin() + long(i + piece),
                        [](int16_t v) { return std::abs(v) > kLoud; }))
            ++loud;
    return double(loud) / 100.0;
}

TEST_F(RealSound, AMissingRowFileStillSoundsItsAlarmAndTheNextOne) {
    resetModuleVariables();
    testing_support::TestEnv env;
    ASSERT_TRUE(QFile::copy(kChime, env.folder() + "/alarm.wav"));
    platform::services().sound = player_.get();
    env.clock.set(testing_support::at("2012-01-05 08:58:58"));
    mdiChimewick();
    auto& b = frmChimewick();
    auto commit = [&](int i, const char* date, const char* time) {
        b.txtCWDate[i]->setText(date);
        b.txtCWDate_LostFocus(i);
        b.txtCWTime[i]->setText(time);
        b.txtCWTime_LostFocus(i);
    };
    b.txtWAVEFileNamePath[0]->setText(env.folder() + "/gone.wav");
    commit(0, "Jan 05, 2012", "08:59");
    commit(1, "Jan 05, 2012", "09:00");
    const Heard h = hear([&] {
        for (const char* t : {"2012-01-05 08:58:59", "2012-01-05 08:59:00", "2012-01-05 09:00:00"}) {
            env.clock.set(testing_support::at(t));
            b.tmrChimewick_Timer();
        }
    });
    // Two beeps and two whole chimes (3 s each): the first from the default
    // standing in for the missing file.
    EXPECT_GT(loudSeconds(h.all), 2 * 3.0 - 0.3);
    EXPECT_TRUE(booSoundOn);
    EXPECT_EQ(b.chkSoundOnOff->value(), 1);
    platform::destroyAllForms();
    resetModuleVariables();
}

TEST_F(RealSound, PlaysTheShippedChime) {
    SF_INFO info{};
    SNDFILE* f = sf_open(QFile::encodeName(kChime).constData(), SFM_READ, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    std::vector<short> original(size_t(info.frames));
    sf_readf_short(f, original.data(), info.frames);
    sf_close(f);
    const double seconds = double(info.frames) / info.samplerate;

    const Heard h = hear([&] { player_->playSync(kChime); });
    const Loud all = loudPart(h.all);
    ASSERT_TRUE(all.any) << "nothing reached the sink";
    EXPECT_GT(all.seconds(), loudPart(std::vector<int16_t>(original.begin(), original.end())).seconds() - 0.1);
    EXPECT_NEAR(peakOf(h.all), peakOf(std::vector<int16_t>(original.begin(), original.end())), 1500);
    EXPECT_GE(h.elapsed, seconds - 0.03);
    EXPECT_LT(h.elapsed, seconds + 2.0);
}

TEST_F(RealSound, BeepIsOneShortToneThatFadesInAndOut) {
    const Heard h = hear([&] { player_->beep(); });
    const Loud all = loudPart(h.all);
    ASSERT_TRUE(all.any) << "nothing reached the sink";
    EXPECT_GT(all.seconds(), 0.12);
    EXPECT_LT(all.seconds(), 0.2) << gapsIn(h.all, all);
    EXPECT_GT(toneShare(h.all, all, 880.0), 0.8) << gapsIn(h.all, all);
    EXPECT_GE(h.elapsed, 0.14);
    EXPECT_LT(h.elapsed, 0.15 + 2.0);
    EXPECT_GT(loudPart(h.atReturn).seconds(), all.seconds() - 0.04) << "returned before the beep had played";

    // No click: the first and last 2 ms of sound stay well under the peak.
    const int peak = peakOf(h.all);
    const size_t ms2 = kRecordRate / 500;
    EXPECT_LT(peakOf(h.all, all.first, all.first + ms2), peak / 2);
    EXPECT_LT(peakOf(h.all, all.last + 1 - ms2, all.last + 1), peak / 2);
}

// Every WAV encoding a user may have, mono and stereo, at low to high rates.
struct Encoding {
    const char* name;
    int subtype;
    int channels;
    int rate;
};

void PrintTo(const Encoding& e, std::ostream* os) {
    *os << e.name << ' ' << e.channels << "ch " << e.rate << " Hz";
}

class Encodings : public RealSound, public ::testing::WithParamInterface<Encoding> {};

TEST_P(Encodings, PlayForTheirLength) {
    const Encoding e = GetParam();
    const QString path = file("tone.wav");
    constexpr double kSeconds = 0.5;
    constexpr double kSilence = 0.1;
    ASSERT_TRUE(writeTone(path, e.subtype, e.channels, e.rate, kSeconds, 1000.0, kSilence));
    // What was written; an ADPCM file's last block may pad it further, and
    // that padding is no part of the sound.
    const double fileSeconds = kSeconds + kSilence;
    ASSERT_GE(secondsOf(path), fileSeconds - 1.0 / e.rate);

    const Heard h = hear([&] { player_->playSync(path); });
    const Loud all = loudPart(h.all);
    ASSERT_TRUE(all.any) << "nothing reached the sink";
    EXPECT_NEAR(all.seconds(), kSeconds, 0.1) << gapsIn(h.all, all);
    EXPECT_GT(toneShare(h.all, all, 1000.0), 0.6) << "the tone arrived at another pitch; " << gapsIn(h.all, all);
    // The call lasts as long as the whole file, its silence included.
    EXPECT_GE(h.elapsed, fileSeconds - 0.03);
    EXPECT_LT(h.elapsed, fileSeconds + 2.0);
}

std::vector<Encoding> encodings() {
    const std::pair<const char*, int> subtypes[] = {
        {"PCM_U8", SF_FORMAT_PCM_U8},     {"PCM_16", SF_FORMAT_PCM_16}, {"PCM_24", SF_FORMAT_PCM_24},
        {"PCM_32", SF_FORMAT_PCM_32},     {"FLOAT", SF_FORMAT_FLOAT},   {"IMA_ADPCM", SF_FORMAT_IMA_ADPCM},
        {"MS_ADPCM", SF_FORMAT_MS_ADPCM},
    };
    std::vector<Encoding> all;
    for (const auto& [name, subtype] : subtypes)
        for (int channels : {1, 2})
            for (int rate : {8000, 22050, 48000}) all.push_back({name, subtype, channels, rate});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Wav, Encodings, ::testing::ValuesIn(encodings()),
                         [](const ::testing::TestParamInfo<Encoding>& info) {
                             const Encoding& e = info.param;
                             return std::string(e.name) + (e.channels == 1 ? "_mono_" : "_stereo_") +
                                    std::to_string(e.rate);
                         });

// Files that cannot be played (or only in part): a prompt return, no crash.
struct BadFile {
    const char* name;
    // Makes the file in the folder; returns its path.
    QString (*make)(const QDir& dir);
    double leastPlayed;  // seconds of sound that must reach the sink
    double mostPlayed;   // and that may
};

QByteArray validWav(const QDir& dir, double seconds) {
    const QString path = dir.filePath("valid.wav");
    if (!writeTone(path, SF_FORMAT_PCM_16, 1, 44100, seconds, 1000.0)) return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QString writeBytes(const QDir& dir, const QByteArray& bytes) {
    const QString path = dir.filePath("bad.wav");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return path;
}

const BadFile kBadFiles[] = {
    {"ZeroLength", [](const QDir& d) { return writeBytes(d, {}); }, 0, 0},
    {"TruncatedHeader", [](const QDir& d) { return writeBytes(d, validWav(d, 1.0).left(30)); }, 0, 0},
    {"HeaderOnly", [](const QDir& d) { return writeBytes(d, validWav(d, 1.0).left(44)); }, 0, 0},
    {"NoFrames", [](const QDir& d) { return writeBytes(d, validWav(d, 0.0)); }, 0, 0},
    {"TextFile", [](const QDir& d) { return writeBytes(d, "This is not a sound, only some words.\n"); }, 0, 0},
    {"RandomBytes",
     [](const QDir& d) {
         QByteArray b(20000, 0);
         for (int i = 0; i < b.size(); ++i) b[i] = char((i * 7919 + 13) % 251);
         return writeBytes(d, b);
     },
     0, 0},
    // The header tells of 2 s; only 0.2 s of it is there, and that plays.
    {"TruncatedData", [](const QDir& d) { return writeBytes(d, validWav(d, 2.0).left(44 + 2 * 8820)); }, 0.15, 0.25},
    {"MissingPath", [](const QDir& d) { return d.filePath("no such file.wav"); }, 0, 0},
    {"Directory", [](const QDir& d) { return d.path(); }, 0, 0},
    {"Fifo",
     [](const QDir& d) {
         const QString path = d.filePath("fifo.wav");
         mkfifo(QFile::encodeName(path).constData(), 0600);
         return path;
     },
     0, 0},
};

void PrintTo(const BadFile& b, std::ostream* os) {
    *os << b.name;
}

class BadFiles : public RealSound, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFiles, ReturnPromptly) {
    const QString path = GetParam().make(QDir(dir_.path()));
    const Heard h = hear([&] { player_->playSync(path); });
    EXPECT_LT(h.elapsed, 2.0);
    EXPECT_GE(loudPart(h.all).seconds(), GetParam().leastPlayed);
    EXPECT_LE(loudPart(h.all).seconds(), GetParam().mostPlayed);
}

INSTANTIATE_TEST_SUITE_P(Wav, BadFiles, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// A server that takes the connection and then never answers. Connections wait
// in the listening socket's backlog; nothing ever reads them.
class StalledServer {
public:
    explicit StalledServer(const QString& path) {
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray p = QFile::encodeName(path);
        std::strncpy(addr.sun_path, p.constData(), sizeof(addr.sun_path) - 1);
        ok_ = fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 && listen(fd_, 64) == 0;
    }
    ~StalledServer() { close(); }
    bool ok() const { return ok_; }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
    bool ok_ = false;
};

TEST_F(RealSound, AServerThatStallsDoesNotHangTheCaller) {
    ASSERT_TRUE(QFile::exists(kChime));
    const QString socketPath = file("stalled");
    StalledServer stalled(socketPath);
    ASSERT_TRUE(stalled.ok());
    {
        ScopedEnv server("PULSE_SERVER", "unix:" + QFile::encodeName(socketPath));
        // Each call gives up after a few seconds; once several calls are stuck
        // the player refuses at once instead of waiting again.
        for (int i = 0; i < 4; ++i) {
            const auto start = SteadyClock::now();
            if (i % 2)
                player_->beep();
            else
                player_->playSync(kChime);
            EXPECT_LT(secondsSince(start), 4.0) << "call " << i;
        }
        const auto start = SteadyClock::now();
        player_->playSync(kChime);
        EXPECT_LT(secondsSince(start), 0.5) << "a fifth call waited for the stalled server again";
    }
    // Once that server is gone the stuck calls end, and playing works again.
    stalled.close();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const Heard h = hear([&] { player_->beep(); });
    EXPECT_TRUE(loudPart(h.all).any) << "no sound after the stalled server went away";
}

// Without any server: every call returns at once.
TEST(SoundWithoutServer, ReturnsPromptly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::exists(kChime));
    ScopedEnv server("PULSE_SERVER", "unix:" + QFile::encodeName(dir.filePath("nobody/native")));
    auto player = platform::makePulseSoundPlayer();
    auto start = SteadyClock::now();
    player->playSync(kChime);
    EXPECT_LT(secondsSince(start), 2.0);
    start = SteadyClock::now();
    player->beep();
    EXPECT_LT(secondsSince(start), 2.0);
}

// The default alarm sound that the build makes.
TEST(ShippedChime, IsAThreeSecondMono16BitWavPeakingAtMinus3dB) {
    SF_INFO info{};
    SNDFILE* f = sf_open(QFile::encodeName(kChime).constData(), SFM_READ, &info);
    ASSERT_NE(f, nullptr) << kChime.toStdString() << ": " << sf_strerror(nullptr);
    std::vector<short> s(size_t(info.frames));
    EXPECT_EQ(sf_readf_short(f, s.data(), info.frames), info.frames);
    sf_close(f);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.samplerate, 44100);
    const double seconds = double(info.frames) / info.samplerate;
    EXPECT_GT(seconds, 2.5);
    EXPECT_LT(seconds, 3.5);

    std::vector<int16_t> v(s.begin(), s.end());
    const int peak = peakOf(v);
    const double peakDb = 20.0 * std::log10(peak / 32768.0);
    EXPECT_NEAR(peakDb, -3.0, 0.5);
    EXPECT_LT(peak, 32767) << "clipped";
    // It sounds at once and has died away at the end (no click when it stops).
    EXPECT_GT(peakOf(v, 0, 441), 32768 / 10);
    EXPECT_LT(peakOf(v, v.size() - 441), 32768 / 300);
}

}  // namespace
