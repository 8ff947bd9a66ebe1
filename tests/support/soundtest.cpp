// The real sound tests' shared pieces: the per-test null sink, tone files
// and the helpers around them.

#include "tests/support/soundtest.h"

#include <sndfile.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/sound.h"

namespace testing_support {

double secondsSince(SteadyClock::time_point t) {
    return std::chrono::duration<double>(SteadyClock::now() - t).count();
}

// The initialisers read the old value before the body overwrites it. The name is kept as a pointer
// and must outlive this object.
ScopedEnv::ScopedEnv(const char* name, const QByteArray& value)
    : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
    qputenv(name, value);
}

ScopedEnv::~ScopedEnv() {
    if (had_)
        qputenv(name_, old_);
    else
        qunsetenv(name_);
}

Pactl pactl(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("pactl"), args);
    Pactl r;
    // Also false when pactl could not be started; code then keeps its -1.
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished();
        r.out = QStringLiteral("pactl did not finish");
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // After load-module the output is the new module's index, which the fixture keeps for
    // unloading.
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
    return r;
}

bool writeTone(const QString& path, int subtype, int channels, int rate, double seconds, double hz,
               double silenceAfter) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | subtype;
    if (!sf_format_check(&info)) return false;
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!f) return false;
    const int toneFrames = int(seconds * rate);
    const int frames = toneFrames + int(silenceAfter * rate);
    // A two-hundredth of a second: 220 frames at 44100 Hz.
    const int fade = rate / 200;
    // Starts out as zeros, so the silence after the tone needs no writing of its own.
    std::vector<float> data(size_t(frames) * size_t(channels));
    for (int i = 0; i < toneFrames; ++i) {
        // The smallest of the three wins: at 44100 Hz frame 0 has gain 0, frame 110 has 0.5 and
        // frames from 220 on have 1, until the same ramp runs down to 0 at the last tone frame.
        const double gain = std::min({1.0, double(i) / fade, double(toneFrames - 1 - i) / fade});
        const float v = float(0.5 * gain * std::sin(2.0 * std::numbers::pi * hz * i / rate));
        for (int c = 0; c < channels; ++c) data[size_t(i) * size_t(channels) + size_t(c)] = v;
    }
    const bool ok = sf_writef_float(f, data.data(), frames) == frames;
    // Closing comes first in the expression, so the file is closed even after a short write.
    return sf_close(f) == 0 && ok;
}

bool writeTone(const QString& path, double seconds, double hz) {
    return writeTone(path, SF_FORMAT_PCM_16, 1, 44100, seconds, hz);
}

double secondsOf(const QString& path) {
    SF_INFO info{};
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!f) return 0.0;
    sf_close(f);
    return info.samplerate > 0 ? double(info.frames) / info.samplerate : 0.0;
}

void NullSinkTest::SetUp() {
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
        // Asked only when no server is set, so the variable does not skip tests that could run.
        // Both exits leave module_ empty, and TearDown then unloads nothing.
        if (qgetenv("CHIMEWICK_NO_SOUND_SERVER") == "1") GTEST_SKIP() << "CHIMEWICK_NO_SOUND_SERVER=1";
        FAIL() << "PULSE_SERVER is not set: run the tests through ./test, which starts a private sound server "
                  "(or set CHIMEWICK_NO_SOUND_SERVER=1 to skip the sound tests on purpose)";
    }
    ASSERT_TRUE(dir_.isValid());
    // Without rewinds: a sink that rewinds to mix a new stream in sooner
    // replaces audio that its monitor has already delivered, so the monitor
    // would miss the first milliseconds.
    static int count = 0;
    // The process id keeps parallel test processes apart, the counter the tests within one
    // process.
    sink_ = QStringLiteral("chimewick_test_%1_%2").arg(getpid()).arg(++count);
    const Pactl load = pactl({"load-module", "module-null-sink", "sink_name=" + sink_, "rate=44100", "norewinds=1"});
    ASSERT_EQ(load.code, 0) << "cannot add a null sink: " << load.out.toStdString();
    module_ = load.out;
    // Has to be in place before the player is made, so that its streams go to this test's sink.
    sinkEnv_.emplace("PULSE_SINK", sink_.toUtf8());
    player_ = platform::makePulseSoundPlayer();
}

void NullSinkTest::TearDown() {
    // The player goes first, while the sink it plays to still exists.
    player_.reset();
    sinkEnv_.reset();
    if (!module_.isEmpty()) pactl({"unload-module", module_});
}

}  // namespace testing_support
