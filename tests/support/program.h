#pragma once
// Starts the whole program in-process on the test services: the frame's
// load event runs the real start-up, which loads the board.

#include <gtest/gtest.h>

#include "board/frmchimewick.h"
#include "mainwindow/mdichimewick.h"
#include "tests/support/fakes.h"

namespace testing_support {

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts the program (the frame's load event); call after fixture SQL.
    void start();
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

}  // namespace testing_support
