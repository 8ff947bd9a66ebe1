/*
 * Holds the state that several windows share and opens the database for them. Every connection
 * comes from one helper, whose caller chooses whether a locked file counts as a failure and
 * whether a failure ends the process or is thrown on. For ordinary opens a private flag makes that
 * second choice, so start-up has to set it once it is done; the probe and the closing step are
 * fatal whatever the flag says.
 */
#include "store/modvariables.h"

#include "platform/services.h"

using platform::Buttons;
using platform::Icon;

int16_t intColorPick = 0;
int32_t lngCustomColours01 = 0, lngCustomColours02 = 0, lngCustomColours03 = 0, lngCustomColours04 = 0,
        lngCustomColours05 = 0, lngCustomColours06 = 0, lngCustomColours07 = 0, lngCustomColours08 = 0,
        lngCustomColours09 = 0, lngCustomColours10 = 0;
// The length must match kRows, which bounds the loop that clears both arrays.
QString strCWDate[13];
QString strCWTime[13];
bool booCheckAlarms = false;
int32_t lngAlarmsToPlay = 0;
bool booDataChanged = false;
bool booSoundOn = false;
int32_t lngWindowState = 0;

QString databasePath() {
    return platform::services().process->programFolder() + QStringLiteral("/chimewick.mdb");
}

namespace {
bool programRunning = false;

// A file that another program holds only keeps its statements waiting, and
// they fail on their own; at start-up the probe must get an answer.
std::unique_ptr<platform::Database> openOrEnd(bool mustAnswer, bool fatal) {
    // Declared outside the try so that the fatal message can name the file.
    QString path;
    try {
        path = databasePath();
        auto db = platform::Database::open(path);
        // Throwing here sends a locked file through the same catch as a failed open, so it gets
        // the same messages.
        if (mustAnswer && db->busyAtOpen())
            throw platform::RuntimeError(platform::dberr::Locked,
                                         QStringLiteral("Could not use '%1'; file already in use.").arg(path));
        return db;
    } catch (const platform::RuntimeError& e) {
        if (!fatal) throw;
        auto& s = platform::services();
        s.dialogs->message({QStringLiteral("MyDB ERROR,\nFILE PATH:\n") + path + QStringLiteral("\nError #") +
                                QString::number(e.number()) + QLatin1Char('\n') + e.description(),
                            QString(), Buttons::Ok, Icon::None});
        s.dialogs->message({QStringLiteral("The application will now close safely, contact your developer."), QString(),
                            Buttons::Ok, Icon::Information});
        s.process->end(1);
    }
    return nullptr;  // not reached: end() does not return
}
}  // namespace

std::unique_ptr<platform::Database> MyDB() {
    return openOrEnd(false, !programRunning);
}

void MyDBProgramRunning() {
    programRunning = true;
}

// The connection is dropped at once; only the answer counts.
void MyDBProbe() {
    (void)openOrEnd(true, true);
}

void MyDBClose() {
    // Outside the try, because the helper has already reported a failed open; the catch below
    // covers only close().
    auto db = openOrEnd(false, true);
    try {
        db->close();
    } catch (const platform::RuntimeError& e) {
        auto& s = platform::services();
        s.dialogs->message({QStringLiteral("MyDBClose ERROR,\nError #") + QString::number(e.number()) +
                                QLatin1Char('\n') + e.description(),
                            QString(), Buttons::Ok, Icon::None});
        s.dialogs->message({QStringLiteral("The application will now close safely, contact your About Box developer."),
                            QString(), Buttons::Ok, Icon::Information});
        s.process->end(1);
    }
}

void resetModuleVariables() {
    intColorPick = 0;
    lngCustomColours01 = lngCustomColours02 = lngCustomColours03 = lngCustomColours04 = lngCustomColours05 = 0;
    lngCustomColours06 = lngCustomColours07 = lngCustomColours08 = lngCustomColours09 = lngCustomColours10 = 0;
    for (int i = 0; i < kRows; ++i) {
        strCWDate[i].clear();
        strCWTime[i].clear();
    }
    booCheckAlarms = false;
    lngAlarmsToPlay = 0;
    booDataChanged = false;
    booSoundOn = false;
    lngWindowState = 0;
    // Makes a failed open in MyDB fatal again, as at start-up.
    programRunning = false;
}
