// The real sound player: libsndfile decodes, PulseAudio's simple API plays.
//
// Every play opens its own pa_simple connection (a local connection costs a
// few milliseconds and a long-lived one can go stale when the server
// restarts), writes the frames in small chunks and drains, so playSync returns
// once the server has played the last frame.
//
// The blocking calls run on a worker thread. The caller, the window thread,
// waits for it while handling its own events, so a sound of any length
// leaves the window answering: the clock goes on, and a click can stop the
// sound (stop() tells the worker to flush and close; the play returns within
// half a second). A play or beep asked for from inside those events while a
// sound plays is refused, so plays never overlap or nest.
//
// The simple API has no time-outs of its own: pa_simple_new waits until the
// server answers, pa_simple_write waits until the server asks for more, and a
// server that accepts the connection but then stalls keeps either waiting
// (libpulse gives up on unanswered commands only after 30 s, and a write that
// is never asked for waits for ever). So the caller waits with a deadline: a
// few seconds to get a stream, then the sound's own length plus some slack to
// finish. A worker that misses its deadline is abandoned: it is told to play
// nothing more and cleans up by itself whenever libpulse lets go of it. While
// too many abandoned workers are still stuck, plays are refused at once.
//
// A server that refuses the connection may only be busy for a moment (its
// listening queue is full while it waits for the CPU): the worker tries again
// for about a second before the play gives up. A missing server is refused
// in the same way, and libpulse then tries the next place in its list (the
// user's socket, the system socket). It only starts a server itself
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

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <numbers>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/sound.h"

namespace platform {
namespace {

using SteadyClock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using Outcome = PlayResult::Outcome;

// How long the server may take to give us a stream.
constexpr milliseconds kConnectTimeout{2500};
// How long a refused connection is tried again.
constexpr milliseconds kRefusedRetry{1000};
constexpr milliseconds kRetryPause{50};
// How long past the sound's own length playing and draining may take.
constexpr milliseconds kFinishSlack{2500};
// How long a stopped worker may take to let go before the play returns.
constexpr milliseconds kStopGrace{350};
// How often the waiting window thread looks at the worker.
constexpr int kLookMs = 20;
// Abandoned workers still stuck in libpulse before plays are refused.
constexpr int kMaxStuckWorkers = 4;
// How much of the sound the server holds ahead. A player or server kept
// from the CPU for longer than that lets the stream run dry, and the sound
// has a gap: with 100 ms, a busy machine gave gaps of 40-60 ms several times
// in every 3 s; with 400 ms, none. The sound still starts at once (the
// buffer fills from the file in moments), and a stop drops what it holds.
constexpr pa_usec_t kTargetLatencyUs = 400 * 1000;

std::atomic<int> stuckWorkers{0};

// Something to play: interleaved float frames, pulled in chunks.
struct Source {
    int rate = 0;
    int channels = 0;
    sf_count_t frames = 0;
    // Fills up to `frames` frames; returns how many it gave, 0 at the end.
    std::function<sf_count_t(float* out, sf_count_t frames)> read;
    // Why there is nothing to play (a source without frames).
    std::string unplayable;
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
    std::atomic<bool> stopRequested{false};
    std::string error;
};

void setStage(Playback& p, Playback::Stage stage, std::string error = {}) {
    std::lock_guard lock(p.mutex);
    p.stage = stage;
    if (!error.empty()) p.error = std::move(error);
    if (stage == Playback::Stage::Done && p.abandoned) --stuckWorkers;
    p.changed.notify_all();
}

// Whether the worker is to play no more: the caller stopped or gave up.
bool toEnd(Playback& p) {
    if (p.stopRequested.load()) return true;
    std::lock_guard lock(p.mutex);
    return p.abandoned;
}

std::string paError(const char* what, int error) {
    return std::string(what) + ": " + pa_strerror(error);
}

// A stream on the server, tried again for a while when the server refuses.
pa_simple* connect(Playback& p, const pa_sample_spec& format, const pa_channel_map& map, const pa_buffer_attr& attr,
                   int& err) {
    const auto giveUp = SteadyClock::now() + kRefusedRetry;
    for (;;) {
        pa_simple* s =
            pa_simple_new(nullptr, "Chimewick", PA_STREAM_PLAYBACK, nullptr, "Alarm", &format, &map, &attr, &err);
        if (s || err != PA_ERR_CONNECTIONREFUSED || toEnd(p) || SteadyClock::now() >= giveUp) return s;
        std::this_thread::sleep_for(kRetryPause);
    }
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
    pa_simple* s = connect(*p, sampleFormat, map, attr, err);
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
    while (!toEnd(*p)) {
        const sf_count_t got = src.read(buffer.data(), chunkFrames);
        if (got <= 0) break;
        if (pa_simple_write(s, buffer.data(), size_t(got) * size_t(src.channels) * sizeof(float), &err) < 0) {
            error = paError("writing to the sound server failed", err);
            ok = false;
            break;
        }
    }
    if (p->stopRequested.load()) {
        // What the server still holds of the stream is dropped, not played.
        pa_simple_flush(s, &err);
    } else if (ok && !toEnd(*p) && pa_simple_drain(s, &err) < 0) {
        error = paError("draining failed", err);
    }
    pa_simple_free(s);
    setStage(*p, Playback::Stage::Done, std::move(error));
}

// Lets the waiting thread go on with its own work for a moment. The window
// thread handles its events (and a test clock fires the timers that fell
// due); any other thread just waits on the play.
class Waiter {
public:
    Waiter() : window_(qApp && QThread::currentThread() == qApp->thread()) {
        if (!window_) return;
        wake_.setInterval(kLookMs);  // the event loop's wait ends on time
        wake_.start();
    }
    void waitAWhile(std::unique_lock<std::mutex>& lock, Playback& p) {
        if (!window_) {
            p.changed.wait_for(lock, milliseconds(kLookMs));
            return;
        }
        lock.unlock();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (services().clock) services().clock->fireDueTimers();
        lock.lock();
    }

private:
    bool window_;
    QTimer wake_;
};

// Plays the source through a worker and waits for it, within the deadlines.
PlayResult play(Source src, const QString& what, std::shared_ptr<Playback>& current) {
    const auto fail = [&](Outcome o, const std::string& why) {
        qWarning("Sound: %s not played: %s", qPrintable(what), why.c_str());
        return PlayResult{o, QString::fromStdString(why)};
    };
    if (src.frames <= 0)
        return fail(Outcome::Unplayable, src.unplayable.empty() ? "it holds no sound" : src.unplayable);
    if (stuckWorkers.load() >= kMaxStuckWorkers)
        return fail(Outcome::NoSound, "the sound server has stopped answering");
    const double seconds = std::min(double(src.frames) / src.rate, 24.0 * 3600.0);
    const auto finishBudget = milliseconds(qint64(std::ceil(seconds * 1000.0))) + kFinishSlack;

    auto p = std::make_shared<Playback>(std::move(src));
    std::thread worker;
    try {
        worker = std::thread(playOnWorker, p);
    } catch (const std::system_error& e) {
        return fail(Outcome::NoSound, e.what());
    }
    current = p;

    Waiter waiter;
    const auto started = SteadyClock::now();
    std::optional<SteadyClock::time_point> playingSince, stoppedAt;
    std::unique_lock lock(p->mutex);
    bool inTime = true;
    while (p->stage != Playback::Stage::Done) {
        const auto now = SteadyClock::now();
        if (p->stage == Playback::Stage::Playing && !playingSince) playingSince = now;
        if (p->stopRequested.load() && !stoppedAt) stoppedAt = now;
        const auto deadline = stoppedAt      ? *stoppedAt + kStopGrace
                              : playingSince ? *playingSince + finishBudget
                                             : started + kConnectTimeout;
        if (now >= deadline) {
            inTime = false;
            break;
        }
        waiter.waitAWhile(lock, *p);
    }
    current.reset();
    const bool stopped = p->stopRequested.load();
    if (inTime) {
        const std::string error = p->error;
        lock.unlock();
        worker.join();
        if (!error.empty()) return fail(Outcome::NoSound, error);
        return {stopped ? Outcome::Stopped : Outcome::Played, {}};
    }
    p->abandoned = true;
    ++stuckWorkers;
    lock.unlock();
    worker.detach();
    if (stopped) {
        qWarning("Sound: %s stopped: the sound server let go late", qPrintable(what));
        return {Outcome::Stopped, {}};
    }
    return fail(Outcome::NoSound, "the sound server did not answer in time");
}

// The frames of an ADPCM WAV file's sound: its "fact" chunk's sample count,
// when that ends inside the file's last block. An encoder fills the last
// block up to its full size, and libsndfile counts the whole block as
// frames; what lies past the declared count is padding, not sound
// (libsndfile's own MS ADPCM encoder leaves the samples of the block before
// there, which would play as a stray piece of tone after a short silence).
// Writers do not all fill the chunk in rightly, so a count that would cut
// more than that padding is not believed.
sf_count_t soundFrames(const QString& path, const SF_INFO& info) {
    const int subtype = info.format & SF_FORMAT_SUBMASK;
    if (subtype != SF_FORMAT_IMA_ADPCM && subtype != SF_FORMAT_MS_ADPCM) return info.frames;
    const auto le = [](const QByteArray& b, int at, int bytes) {
        quint32 v = 0;
        for (int i = bytes - 1; i >= 0; --i) v = v << 8 | uchar(b.at(at + i));
        return v;
    };
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return info.frames;
    const QByteArray head = f.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE") return info.frames;
    std::optional<quint32> perBlock, declared;
    for (int chunk = 0; chunk < 64 && !(perBlock && declared); ++chunk) {  // the chunks before the data
        const QByteArray h = f.read(8);
        if (h.size() < 8 || h.startsWith("data")) break;
        const quint32 size = le(h, 4, 4);
        const QByteArray body = f.read(std::min<qint64>(size, 20));
        if (h.startsWith("fmt ") && body.size() >= 20) perBlock = le(body, 18, 2);  // wSamplesPerBlock
        if (h.startsWith("fact") && body.size() >= 4) declared = le(body, 0, 4);
        if (!f.seek(f.pos() - body.size() + qint64(size) + (size & 1))) break;
    }
    if (!perBlock || !declared || *declared == 0 || sf_count_t(*declared) >= info.frames) return info.frames;
    return info.frames - sf_count_t(*declared) < sf_count_t(*perBlock) ? sf_count_t(*declared) : info.frames;
}

// A file through libsndfile; a source without frames, saying why, when it
// cannot be decoded.
Source openFile(const QString& path) {
    Source none;
    // Only regular files: opening a FIFO would wait for a writer.
    if (!QFileInfo(path).isFile()) {
        none.unplayable = QFileInfo::exists(path) ? "it is not a file" : "there is no such file";
        return none;
    }
    SF_INFO info{};
    SNDFILE* raw = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!raw) {
        none.unplayable = std::string("it is not a sound file that can be read: ") + sf_strerror(nullptr);
        return none;
    }
    std::shared_ptr<SNDFILE> file(raw, sf_close);
    pa_sample_spec sampleFormat{PA_SAMPLE_FLOAT32NE, uint32_t(std::max(info.samplerate, 0)),
                                uint8_t(std::clamp(info.channels, 0, 255))};
    if (info.channels < 1 || info.channels > int(PA_CHANNELS_MAX) || info.samplerate < 1 ||
        !pa_sample_spec_valid(&sampleFormat)) {
        none.unplayable = "it has " + std::to_string(info.channels) + " channels at " +
                          std::to_string(info.samplerate) + " Hz, which cannot be played";
        return none;
    }
    if (info.frames <= 0) {
        none.unplayable = "it holds no sound";
        return none;
    }
    const sf_count_t frames = soundFrames(path, info);
    Source src;
    src.rate = info.samplerate;
    src.channels = info.channels;
    src.frames = frames;
    src.read = [file, left = frames](float* out, sf_count_t want) mutable {
        const sf_count_t got = sf_readf_float(file.get(), out, std::min(want, left));
        if (got > 0) left -= got;
        return got;
    };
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
    PlayResult playSync(const QString& path) override {
        if (busy_) return {Outcome::Busy, QStringLiteral("another sound is playing")};
        busy_ = true;
        PlayResult r = play(openFile(path), path, current_);
        busy_ = false;
        return r;
    }
    void beep() override {
        if (busy_) return;
        busy_ = true;
        play(beepTone(), QStringLiteral("beep"), current_);
        busy_ = false;
    }
    void stop() override {
        if (current_) current_->stopRequested = true;
    }
    bool playing() const override { return busy_; }

private:
    bool busy_ = false;
    std::shared_ptr<Playback> current_;
};

}  // namespace

std::unique_ptr<SoundPlayer> makePulseSoundPlayer() {
    return std::make_unique<PulseSoundPlayer>();
}

}  // namespace platform
