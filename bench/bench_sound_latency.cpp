// How long after playSync(alarm.wav) is called the first sound reaches the
// sink: measured on the test sound server's null sink by recording its monitor
// in 5 ms pieces (so the figure includes up to one piece of recording delay).
//
//   source scripts/test-sound-server.sh && start_test_sound_server
//   build-test/bench/bench_sound_latency
//
// Target: under 100 ms.

#include <benchmark/benchmark.h>
#include <pulse/error.h>
#include <pulse/simple.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound.h"
#include "tests/support/recorder.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// The shipped chime next to the program: <build>/app/alarm.wav, found from
// this benchmark's own place in <build>/bench, unless CHIMEWICK_ALARM_WAV says.
QString alarmPath() {
    if (const char* p = std::getenv("CHIMEWICK_ALARM_WAV")) return QString::fromLocal8Bit(p);
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    return QFileInfo(self.symLinkTarget()).dir().filePath(QStringLiteral("../app/alarm.wav"));
}

void BM_FirstSoundAfterPlaySync(benchmark::State& state) {
    const char* sink = std::getenv("CHIMEWICK_TEST_SINK");
    if (!std::getenv("PULSE_SERVER") || !sink) {
        state.SkipWithError(
            "no test sound server: source scripts/test-sound-server.sh and run start_test_sound_server");
        return;
    }
    const QString alarm = alarmPath();
    if (!QFileInfo(alarm).isFile()) {
        state.SkipWithError(("no alarm sound at " + alarm.toStdString()).c_str());
        return;
    }
    setenv("PULSE_SINK", sink, 1);
    auto player = platform::makePulseSoundPlayer();
    std::vector<double> figures;
    for (auto _ : state) {
        testing_support::MonitorRecorder rec(std::string(sink) + ".monitor", 5, 300);
        if (!rec.error().empty()) {
            state.SkipWithError(("cannot record the sink: " + rec.error()).c_str());
            return;
        }
        const auto start = SteadyClock::now();
        player->playSync(alarm);
        const auto first = rec.firstLoudAt();
        if (!first) {
            state.SkipWithError("the alarm sound never reached the sink");
            return;
        }
        const double seconds = std::chrono::duration<double>(*first - start).count();
        state.SetIterationTime(seconds);
        figures.push_back(seconds * 1000.0);
    }
    std::sort(figures.begin(), figures.end());
    const double median = figures[figures.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["max_ms"] = figures.back();
    std::printf("first sound %.1f ms after playSync (median of %zu, max %.1f ms; target < 100 ms)\n", median,
                figures.size(), figures.back());
}
BENCHMARK(BM_FirstSoundAfterPlaySync)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
