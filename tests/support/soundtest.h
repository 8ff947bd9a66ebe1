#pragma once
// What the real sound tests share: a null sink of each test's own on the
// private sound server that ./test starts, tones written in any WAV
// encoding, and the scoped environment and pactl calls around them.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/services.h"

namespace testing_support {

using SteadyClock = std::chrono::steady_clock;

double secondsSince(SteadyClock::time_point t);

// Sets an environment variable for the scope, then puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

struct Pactl {
    int code = -1;
    QString out;
};
// Runs pactl against the server of PULSE_SERVER; code -1 when it did not end.
Pactl pactl(const QStringList& args);

// Writes a tone (5 ms fades, amplitude 0.5) in the given WAV encoding, then
// `silenceAfter` seconds of silence. The ADPCM encoders fill the last block
// of a file with samples of the block before it, so a file of those
// encodings holds only its tone when it ends in a block of silence.
bool writeTone(const QString& path, int subtype, int channels, int rate, double seconds, double hz,
               double silenceAfter = 0.0);
// The same as 16-bit mono at 44100 Hz.
bool writeTone(const QString& path, double seconds, double hz);
// The length of a sound file as libsndfile decodes it.
double secondsOf(const QString& path);

// Tests that need the private server: they fail (not skip) when it is not
// there, unless skipping was asked for explicitly. Each plays through a
// null sink of its own, so tests running side by side do not hear each other.
class NullSinkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string monitor() const { return (sink_ + ".monitor").toStdString(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

    std::unique_ptr<platform::SoundPlayer> player_;
    QTemporaryDir dir_;
    QString sink_;
    QString module_;
    std::optional<ScopedEnv> sinkEnv_;
};

}  // namespace testing_support
