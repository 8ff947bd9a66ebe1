#pragma once
// Records a sound server source (a sink's monitor) as 16-bit mono at
// 44100 Hz on a thread, in short pieces, and notes when the first loud piece
// arrived. Used by the real sound tests and the latency benchmark.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct pa_simple;

namespace testing_support {

class MonitorRecorder {
public:
    static constexpr int kRate = 44100;
    using Clock = std::chrono::steady_clock;

    // How long a refused connection is tried again.
    static constexpr std::chrono::seconds kConnectRetry{2};

    // Returns once the monitor delivers (at most 5 s), so nothing played
    // afterwards is missed.
    explicit MonitorRecorder(const std::string& source, int pieceMs = 10, int loudThreshold = 1000);
    ~MonitorRecorder();
    MonitorRecorder(const MonitorRecorder&) = delete;
    MonitorRecorder& operator=(const MonitorRecorder&) = delete;

    bool ok() const;
    std::string error() const;
    void stop();
    size_t frames() const;
    std::vector<int16_t> samples() const;
    // When the first piece with a sample above the threshold was read.
    std::optional<Clock::time_point> firstLoudAt() const;

private:
    void run();
    const int pieceFrames_;
    const int loud_;
    pa_simple* stream_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<int16_t> samples_;
    std::optional<Clock::time_point> firstLoud_;
    std::string error_;
};

}  // namespace testing_support
