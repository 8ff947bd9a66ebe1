// The real sound player: libsndfile decodes, PulseAudio's simple API plays.
//
// Every play opens its own pa_simple connection (a local connection costs a
// few milliseconds and a long-lived one can go stale when the server
// restarts), writes the frames in small chunks and drains, so playSync returns
// once the server has played the last frame.
//
// The simple API has no time-outs of its own: pa_simple_new waits until the
// server answers, pa_simple_write waits until the server asks for more, and a
// server that accepts the connection but then stalls keeps either waiting
// (libpulse gives up on unanswered commands only after 30 s, and a write that
// is never asked for waits for ever). So the blocking calls run on a worker
// thread and the caller waits for it with a deadline: a few seconds to get a
// stream, then the sound's own length plus some slack to finish. A worker
// that misses its deadline is abandoned: it is told to play nothing more and
// cleans up by itself whenever libpulse lets go of it. While too many
// abandoned workers are still stuck, plays are refused at once.
//
// A missing server fails fast on its own: connecting to a socket nobody
// listens on is refused at once, and libpulse then tries the next place in its
// list (the user's socket, the system socket). It only starts a server itself
// (autospawn) when no server was named, the user's client.conf allows it and
// the process is not root; that is the desktop's own choice of how sound
// should work, so it is left alone here, and the deadline bounds it like any
// other slow connection. The test sound server turns autospawn off for the
// tests through PULSE_CLIENTCONFIG.

#include <pulse/channelmap.h>
#include <pulse/error.h>
#include <pulse/sample.h>
#include <pulse/simple.h>
#include <sndfile.h>

#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <numbers>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/sound.h"

namespace platform {
namespace {

using SteadyClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long the server may take to give us a stream.
constexpr milliseconds kConnectTimeout{2500};
// How long past the sound's own length playing and draining may take.
constexpr milliseconds kFinishSlack{2500};
// Abandoned workers still stuck in libpulse before plays are refused.
constexpr int kMaxStuckWorkers = 4;
// The latency asked of the server: short enough that the sound starts at
// once, long enough not to underrun on a busy machine.
constexpr pa_usec_t kTargetLatencyUs = 100 * 1000;

std::atomic<int> stuckWorkers{0};

// Something to play: interleaved float frames, pulled in chunks.
struct Source {
    int rate = 0;
    int channels = 0;
    sf_count_t frames = 0;
    // Fills up to `frames` frames; returns how many it gave, 0 at the end.
    std::function<sf_count_t(float* out, sf_count_t frames)> read;
};

// One play, shared by the caller and the worker (which may outlive the call).
struct Playback {
    enum class Stage { Connecting, Playing, Done };

    explicit Playback(Source s) : source(std::move(s)) {}

    Source source;
    std::mutex mutex;
    std::condition_variable changed;
    Stage stage = Stage::Connecting;
    bool abandoned = false;
    std::string error;
};

void setStage(Playback& p, Playback::Stage stage, std::string error = {}) {
    std::lock_guard lock(p.mutex);
    p.stage = stage;
    if (!error.empty()) p.error = std::move(error);
    if (stage == Playback::Stage::Done && p.abandoned) --stuckWorkers;
    p.changed.notify_all();
}

bool abandoned(Playback& p) {
    std::lock_guard lock(p.mutex);
    return p.abandoned;
}

std::string paError(const char* what, int error) {
    return std::string(what) + ": " + pa_strerror(error);
}

void playOnWorker(std::shared_ptr<Playback> p) {
    Source& src = p->source;
    pa_sample_spec sampleFormat{};
    sampleFormat.format = PA_SAMPLE_FLOAT32NE;
    sampleFormat.rate = uint32_t(src.rate);
    sampleFormat.channels = uint8_t(src.channels);

    pa_channel_map map;
    pa_channel_map_init_extend(&map, sampleFormat.channels, PA_CHANNEL_MAP_WAVEEX);

    pa_buffer_attr attr;
    attr.maxlength = uint32_t(-1);
    attr.tlength = uint32_t(pa_usec_to_bytes(kTargetLatencyUs, &sampleFormat));
    attr.prebuf = uint32_t(-1);
    attr.minreq = uint32_t(-1);
    attr.fragsize = uint32_t(-1);

    int err = 0;
    pa_simple* s =
        pa_simple_new(nullptr, "Chimewick", PA_STREAM_PLAYBACK, nullptr, "Alarm", &sampleFormat, &map, &attr, &err);
    if (!s) {
        setStage(*p, Playback::Stage::Done, paError("no sound server", err));
        return;
    }
    {
        std::lock_guard lock(p->mutex);
        if (!p->abandoned) {
            p->stage = Playback::Stage::Playing;
            p->changed.notify_all();
        }
    }

    const sf_count_t chunkFrames = std::max(256, src.rate / 50);  // 20 ms
    std::vector<float> buffer(size_t(chunkFrames) * size_t(src.channels));
    std::string error;
    bool ok = true;
    while (!abandoned(*p)) {
        const sf_count_t got = src.read(buffer.data(), chunkFrames);
        if (got <= 0) break;
        if (pa_simple_write(s, buffer.data(), size_t(got) * size_t(src.channels) * sizeof(float), &err) < 0) {
            error = paError("writing to the sound server failed", err);
            ok = false;
            break;
        }
    }
    if (ok && !abandoned(*p) && pa_simple_drain(s, &err) < 0) error = paError("draining failed", err);
    pa_simple_free(s);
    setStage(*p, Playback::Stage::Done, std::move(error));
}

// Plays the source through a worker and waits for it, within the deadlines.
void play(Source src, const QString& what) {
    if (src.frames <= 0) return;
    if (stuckWorkers.load() >= kMaxStuckWorkers) {
        qWarning("Sound: %s not played: the sound server has stopped answering", qPrintable(what));
        return;
    }
    const double seconds = std::min(double(src.frames) / src.rate, 24.0 * 3600.0);
    const auto finishBudget = milliseconds(qint64(std::ceil(seconds * 1000.0))) + kFinishSlack;

    auto p = std::make_shared<Playback>(std::move(src));
    std::thread worker;
    try {
        worker = std::thread(playOnWorker, p);
    } catch (const std::system_error& e) {
        qWarning("Sound: %s not played: %s", qPrintable(what), e.what());
        return;
    }

    std::unique_lock lock(p->mutex);
    bool inTime = p->changed.wait_for(lock, kConnectTimeout, [&] { return p->stage != Playback::Stage::Connecting; });
    if (inTime && p->stage == Playback::Stage::Playing)
        inTime = p->changed.wait_for(lock, finishBudget, [&] { return p->stage == Playback::Stage::Done; });
    if (inTime) {
        const std::string error = p->error;
        lock.unlock();
        worker.join();
        if (!error.empty()) qWarning("Sound: %s not played: %s", qPrintable(what), error.c_str());
        return;
    }
    p->abandoned = true;
    ++stuckWorkers;
    lock.unlock();
    worker.detach();
    qWarning("Sound: %s stopped: the sound server did not answer in time", qPrintable(what));
}

// A file through libsndfile; an empty source when it cannot be decoded.
Source openFile(const QString& path) {
    // Only regular files: opening a FIFO would wait for a writer.
    if (!QFileInfo(path).isFile()) {
        qWarning("Sound: %s is not a file", qPrintable(path));
        return {};
    }
    SF_INFO info{};
    SNDFILE* raw = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!raw) {
        qWarning("Sound: cannot decode %s: %s", qPrintable(path), sf_strerror(nullptr));
        return {};
    }
    std::shared_ptr<SNDFILE> file(raw, sf_close);
    pa_sample_spec sampleFormat{PA_SAMPLE_FLOAT32NE, uint32_t(std::max(info.samplerate, 0)),
                                uint8_t(std::clamp(info.channels, 0, 255))};
    if (info.channels < 1 || info.channels > int(PA_CHANNELS_MAX) || info.samplerate < 1 ||
        !pa_sample_spec_valid(&sampleFormat)) {
        qWarning("Sound: %s has %d channels at %d Hz, which cannot be played", qPrintable(path), info.channels,
                 info.samplerate);
        return {};
    }
    Source src;
    src.rate = info.samplerate;
    src.channels = info.channels;
    src.frames = info.frames;
    src.read = [file](float* out, sf_count_t frames) { return sf_readf_float(file.get(), out, frames); };
    return src;
}

// One short tone with a raised-cosine fade at each end, so it does not click.
Source beepTone() {
    constexpr int kRate = 44100;
    constexpr double kFrequency = 880.0;
    constexpr double kSeconds = 0.15;
    constexpr double kFadeSeconds = 0.01;
    constexpr double kAmplitude = 0.5;
    const int frames = int(kRate * kSeconds);
    const int fade = int(kRate * kFadeSeconds);
    auto samples = std::make_shared<std::vector<float>>(size_t(frames));
    for (int i = 0; i < frames; ++i) {
        double gain = 1.0;
        const int edge = std::min(i, frames - 1 - i);
        if (edge < fade) gain = 0.5 - 0.5 * std::cos(std::numbers::pi * edge / fade);
        (*samples)[size_t(i)] = float(kAmplitude * gain * std::sin(2.0 * std::numbers::pi * kFrequency * i / kRate));
    }
    Source src;
    src.rate = kRate;
    src.channels = 1;
    src.frames = frames;
    src.read = [samples, pos = size_t(0)](float* out, sf_count_t want) mutable {
        const size_t n = std::min(size_t(want), samples->size() - pos);
        std::copy_n(samples->data() + pos, n, out);
        pos += n;
        return sf_count_t(n);
    };
    return src;
}

class PulseSoundPlayer : public SoundPlayer {
public:
    void playSync(const QString& path) override { play(openFile(path), path); }
    void beep() override { play(beepTone(), QStringLiteral("beep")); }
};

}  // namespace

std::unique_ptr<SoundPlayer> makePulseSoundPlayer() {
    return std::make_unique<PulseSoundPlayer>();
}

}  // namespace platform
