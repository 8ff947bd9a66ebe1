// CPU cost of the clock timer's tick: an idle tick (the clock label only)
// and a full evaluation of 13 active rows, on the real board.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <vector>

#include "board/frmchimewick.h"
#include "mainwindow/mdichimewick.h"
#include "platform/forms.h"
#include "store/modvariables.h"
#include "tests/support/fakes.h"

using namespace testing_support;

namespace {

TestEnv* env = nullptr;

void setUpBoard() {
    auto& b = frmChimewick();
    for (int i = 0; i < 13; ++i) {
        b.txtCWDate[i]->setText(i % 2 ? QStringLiteral("Jan %1, 2012").arg(6 + i, 2, 10, QLatin1Char('0')) : QString());
        b.txtCWDate_LostFocus(i);
        b.txtCWTime[i]->setText(QStringLiteral("%1:30").arg(i + 8, 2, 10, QLatin1Char('0')));
        b.txtCWTime_LostFocus(i);
    }
}

// Clock readings prepared outside the timed loop: moving a local date-time
// goes through the time-zone rules, which is the harness's cost, not the tick's.
// For the same reason the loops set the clock by hand (jump), which keeps no
// real time: a tick a second is never late, so the trips are the same.
std::vector<QDateTime> seconds(const char* from, bool skipSecondZero) {
    std::vector<QDateTime> v;
    QDateTime t = at(QString::fromLatin1(from));
    while (v.size() < 20000) {
        t = t.addSecs(1);
        if (!skipSecondZero || t.time().second() != 0) v.push_back(t);
    }
    return v;
}

void BM_IdleTick(benchmark::State& state) {
    auto& b = frmChimewick();
    const auto clock = seconds("2012-01-05 08:00:01", true);
    size_t k = 0;
    b.tmrChimewick_Timer();
    for (auto _ : state) {
        booCheckAlarms = false;
        env->clock.jump(clock[k++ % clock.size()]);
        b.tmrChimewick_Timer();
    }
}
BENCHMARK(BM_IdleTick);

void BM_FullPass13Rows(benchmark::State& state) {
    auto& b = frmChimewick();
    const auto clock = seconds("2012-01-05 07:00:00", false);
    size_t k = 0;
    for (auto _ : state) {
        booCheckAlarms = true;
        env->clock.jump(clock[k++ % clock.size()]);
        b.tmrChimewick_Timer();
    }
}
BENCHMARK(BM_FullPass13Rows);

// The board's Save button: one transaction for the 13 rows, then the reload
// of the board from the table.
void BM_BoardSaveAndReload(benchmark::State& state) {
    auto& b = frmChimewick();
    for (auto _ : state) b.cmdSave_Click();
}
BENCHMARK(BM_BoardSaveAndReload)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestEnv e;
    env = &e;
    e.writeFile(QStringLiteral("alarm.wav"), QByteArray("RIFF"));
    e.clock.set(at(QStringLiteral("2012-01-05 07:00:00")));
    mdiChimewick();
    setUpBoard();
    frmChimewick().tmrChimewick->setEnabled(false);  // the benchmark drives the ticks
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform::destroyAllForms();
    return 0;
}
