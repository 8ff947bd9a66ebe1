/*
 * Gives each test its own environment, starts the program inside the test process and takes it
 * down again. SetUp clears the module variables and fixes the clock before start() first touches
 * the main window, so start-up runs at a known moment. EngineTest puts a time zone beneath this,
 * set before the program starts and restored after it has gone.
 */
#include "tests/support/program.h"

#include <QApplication>
#include <QCoreApplication>
#include <cstdlib>
#include <ctime>

#include "platform/controls.h"
#include "platform/forms.h"
#include "store/modvariables.h"

namespace testing_support {

void ProgramTest::SetUp() {
    resetModuleVariables();
    env = std::make_unique<TestEnv>();
    env->clock.set(at(QStringLiteral("2012-01-05 07:00:00")));
}

void ProgramTest::start() {
    if (withAlarmWav) env->writeFile(QStringLiteral("alarm.wav"), QByteArray("RIFF"));
    mdiChimewick();
}

void ProgramTest::startActive() {
    start();
    frame().show();
    QApplication::setActiveWindow(frame().window());
    env->dialogs.shown.clear();
}

bool endsProgram(const std::function<void()>& f) {
    try {
        f();
        return false;
    } catch (const platform::ProcessEnded&) {
        return true;
    }
}

void ProgramTest::closeProgram() {
    platform::destroyAllForms();
    // Deletions queued with deleteLater would otherwise wait for an event loop; they run here,
    // before the module variables are reset.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    resetModuleVariables();
}

void ProgramTest::TearDown() {
    closeProgram();
    QCoreApplication::processEvents();
    env.reset();
    resetModuleVariables();
}

void ProgramTest::commitRow(int i, const QString& date, const QString& time) {
    auto& b = board();
    b.txtCWDate[i]->setText(date);
    b.txtCWDate_LostFocus(i);
    b.txtCWTime[i]->setText(time);
    b.txtCWTime_LostFocus(i);
}

void ProgramTest::tickAt(const QString& iso) {
    env->clock.set(at(iso));
    board().tmrChimewick_Timer();
}

ScopedZone::ScopedZone(const char* zone) {
    // An empty saved_ means TZ was not set at all, which the destructor must tell apart from TZ
    // set to nothing.
    if (qEnvironmentVariableIsSet("TZ")) saved_ = qgetenv("TZ");
    qputenv("TZ", zone);
    tzset();
}

ScopedZone::~ScopedZone() {
    if (saved_)
        qputenv("TZ", *saved_);
    else
        qunsetenv("TZ");
    tzset();
}

void EngineTest::SetUp() {
    zone_.emplace(zoneName_);
    ProgramTest::SetUp();
    start();
    board().tmrChimewick_Timer();  // the first tick after start-up
    env->sound.events.clear();
    env->tray.log.clear();
}

void EngineTest::TearDown() {
    ProgramTest::TearDown();
    zone_.reset();
}

void EngineTest::restart(const char* zone) {
    // SetUp reads zoneName_, so the name changes between the two calls. Only the pointer is kept,
    // so the caller's string has to outlive it.
    TearDown();
    zoneName_ = zone;
    SetUp();
}

QString EngineTest::caption(int i) {
    return board().lblCountDownHours[i]->caption();
}

long EngineTest::colour(int i) {
    return platform::backColor(board().txtCWDetails[i]);
}

}  // namespace testing_support
