#pragma once
// The program-wide state that more than one window uses, and the database
// opener. Every window reads and writes these directly.

#include <QString>
#include <cstdint>
#include <memory>

#include "platform/database.h"

// Colour scheme in force: 0 regular, 1 matrix, 2 custom.
extern int16_t intColorPick;
// The custom scheme's colours (&H00BBGGRR): 01 titles and counters, 02
// background, 03 to 07 the five row bands, 08 description text; 09 and 10
// are loaded and never painted.
extern int32_t lngCustomColours01, lngCustomColours02, lngCustomColours03, lngCustomColours04, lngCustomColours05,
    lngCustomColours06, lngCustomColours07, lngCustomColours08, lngCustomColours09, lngCustomColours10;
// Each row's last committed date ("mmm dd, yyyy" or "") and time ("hh:nn" or "").
extern QString strCWDate[13];
extern QString strCWTime[13];
// Evaluate every row at the next clock tick.
extern bool booCheckAlarms;
// Plays still to come of the sounding alarm; below 1: no repetition runs.
extern int32_t lngAlarmsToPlay;
// The board has row changes that are not saved.
extern bool booDataChanged;
// Alarm sound on; follows the board's sound check box.
extern bool booSoundOn;
// 0 normal, 1 minimised or hidden in the notification area, 2 maximised.
extern int32_t lngWindowState;

inline constexpr int kRows = 13;

// A new connection to "chimewick.mdb" in the program folder on every call.
// During start-up, a file that is missing, is not a database or cannot be
// opened for reading and writing shows the fatal messages and ends the
// process. Once the program runs (MyDBProgramRunning), the same failure is a
// platform::RuntimeError naming the file and the cause, for the caller to
// report like any failed statement: the program and what the user typed
// stay. A file another program holds locked opens, and its statements fail
// after a bounded wait.
std::unique_ptr<platform::Database> MyDB();
// Start-up is over: from now on MyDB reports a file it cannot open to its
// caller instead of ending the program.
void MyDBProgramRunning();
// The start-up probe: as MyDB, and a file that stays locked is fatal too.
void MyDBProbe();
// Opens and closes the database once (shut-down); a file that cannot be
// opened ends the process with MyDB's fatal messages, at any time.
void MyDBClose();

QString databasePath();

// Tests: every variable back to its start value.
void resetModuleVariables();
