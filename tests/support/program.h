#pragma once
// Starts the whole program in-process on the test services: the frame's
// load event runs the real start-up, which loads the board; and the engine's
// fixture, pinned to a time zone with summer time.

#include <gtest/gtest.h>

#include <QByteArray>
#include <functional>
#include <optional>

#include "board/frmchimewick.h"
#include "mainwindow/mdichimewick.h"
#include "tests/support/fakes.h"

namespace testing_support {

// Runs f; true when it ended the program (the test process stands in for
// the end and carries on).
bool endsProgram(const std::function<void()>& f);

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts the program (the frame's load event); call after fixture SQL.
    void start();
    // Closes every window without their unload events and clears the
    // module; the program folder and its database stay for the next start.
    void closeProgram();
    // Starts the program with its frame shown and active, so focus moves
    // between the board's controls as on a desktop; no box recorded yet.
    void startActive();
    FrmChimewick& board() { return frmChimewick(); }
    MdiChimewick& frame() { return mdiChimewick(); }
    // Types into a row's boxes and commits them as leaving the boxes does.
    void commitRow(int i, const QString& date, const QString& time);
    // One clock tick at the given local moment ("2012-01-05 09:00:00").
    void tickAt(const QString& iso);

    std::unique_ptr<TestEnv> env;
    bool withAlarmWav = true;
};

// The process's time zone for as long as it lives: local times follow the
// zone's rules, summer time included.
class ScopedZone {
public:
    explicit ScopedZone(const char* zone);
    ~ScopedZone();
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

private:
    std::optional<QByteArray> saved_;
};

// The program started in a zone with summer time, its first tick done, and
// the sounds and tray changes of start-up forgotten.
class EngineTest : public ProgramTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A fresh program for the next case of a table, in the given zone.
    void restart(const char* zone = "Europe/Berlin");
    QString caption(int i);
    long colour(int i);

private:
    const char* zoneName_ = "Europe/Berlin";
    std::optional<ScopedZone> zone_;
};

}  // namespace testing_support
