// The monitor recorder: a record stream read on a thread of its own.

#include "tests/support/recorder.h"

#include <pulse/error.h>
#include <pulse/simple.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace testing_support {

// The default 10 ms make pieces of 44100 * 10 / 1000 = 441 frames.
MonitorRecorder::MonitorRecorder(const std::string& source, int pieceMs, int loudThreshold)
    : pieceFrames_(kRate * pieceMs / 1000), loud_(loudThreshold) {
    const pa_sample_spec sampleFormat{PA_SAMPLE_S16LE, kRate, 1};
    pa_buffer_attr attr;
    attr.maxlength = uint32_t(-1);
    attr.tlength = attr.prebuf = attr.minreq = uint32_t(-1);
    // In 16-bit mono, 10 ms are 882 bytes. Asking for fragments of one piece keeps the server from
    // delivering in larger, later lumps.
    attr.fragsize = uint32_t(pa_usec_to_bytes(pa_usec_t(pieceMs) * 1000, &sampleFormat));
    // A server whose main thread waits for a CPU refuses connections once
    // its listening queue is full; that passes within moments, so a refused
    // connection is tried again for a while.
    int err = 0;
    const auto connectStart = Clock::now();
    for (;;) {
        stream_ = pa_simple_new(nullptr, "chimewick-test", PA_STREAM_RECORD, source.c_str(), "monitor", &sampleFormat,
                                nullptr, &attr, &err);
        if (stream_ || err != PA_ERR_CONNECTIONREFUSED || Clock::now() - connectStart > kConnectRetry) break;
        usleep(20000);
    }
    if (!stream_) {
        error_ = pa_strerror(err);
        return;
    }
    // Started only once stream_ is set, because run() uses it without checking.
    thread_ = std::thread([this] { run(); });
    // Waits for 44100 / 20 = 2205 frames, about 50 ms of sound, and gives up early when a read
    // fails.
    const auto start = Clock::now();
    while (frames() < size_t(kRate / 20) && ok() && Clock::now() - start < std::chrono::seconds(5)) usleep(5000);
}

MonitorRecorder::~MonitorRecorder() {
    stop();
}

bool MonitorRecorder::ok() const {
    std::lock_guard lock(mutex_);
    return stream_ && error_.empty();
}

std::string MonitorRecorder::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void MonitorRecorder::stop() {
    // The order matters: the thread may still be inside a read of stream_, so it has to be joined
    // before the stream is freed. A second call, such as the destructor's after an explicit stop,
    // finds nothing left to do. ok() is false from here on.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (stream_) pa_simple_free(stream_);
    stream_ = nullptr;
}

size_t MonitorRecorder::frames() const {
    std::lock_guard lock(mutex_);
    return samples_.size();
}

std::vector<int16_t> MonitorRecorder::samples() const {
    std::lock_guard lock(mutex_);
    return samples_;
}

std::optional<MonitorRecorder::Clock::time_point> MonitorRecorder::firstLoudAt() const {
    std::lock_guard lock(mutex_);
    return firstLoud_;
}

void MonitorRecorder::run() {
    std::vector<int16_t> piece(size_t(std::max(1, pieceFrames_)));
    while (!stop_) {
        int err = 0;
        if (pa_simple_read(stream_, piece.data(), piece.size() * sizeof(int16_t), &err) < 0) {
            std::lock_guard lock(mutex_);
            error_ = pa_strerror(err);
            return;
        }
        // Taken before the lock, so waiting for a reader does not delay it. It marks the end of
        // the piece, up to one piece length after the loud sample itself.
        const auto now = Clock::now();
        const bool loud = std::any_of(piece.begin(), piece.end(), [this](int16_t s) { return std::abs(s) > loud_; });
        std::lock_guard lock(mutex_);
        samples_.insert(samples_.end(), piece.begin(), piece.end());
        if (loud && !firstLoud_) firstLoud_ = now;
    }
}

}  // namespace testing_support
