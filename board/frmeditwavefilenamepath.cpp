// The sound-file editor window: its design and its handlers.

#include "board/frmeditwavefilenamepath.h"

#include "board/frmchimewick.h"
#include "platform/files.h"
#include "platform/services.h"
#include "resources/pictures.h"
#include "store/conversions.h"
#include "store/modvariables.h"

using namespace platform;

// Edits the path of the sound file for one board row and lets the user try it out. The default and
// clear buttons change only the writing box, and the sound test only reads it. The board changes
// on Apply alone, which writes to the row's hidden path box, sets booDataChanged and closes the
// window.
platform::FormInstance<FrmEditWAVEFileNamePath> frmEditWAVEFileNamePath;

FrmEditWAVEFileNamePath::FrmEditWAVEFileNamePath()
    : RowEditor("frmEditWAVEFileNamePath", QStringLiteral("WAV File Name Pathing:"), 10530) {
    txtEditWAVEFileNamePath = makeBox();
    cmdApply = addButton(8625, 480, pictures::applyButton(), 0x80FF80, "Apply your changes.");
    cmdClearForm = addButton(9120, 480, pictures::clearWritingButton(), 0x8080FF, "Clear writing box.");
    cmdDefaultPath =
        addButton(9615, 360, pictures::defaultPathButton(), -1, "Default Application Path & alarm.wav naming scheme.");
    cmdSoundTest = addButton(9990, 360, pictures::soundTestButton(), 0x80FF, "Sound Test of your path.");
    setTabOrder(widget(), {txtEditWAVEFileNamePath, cmdApply, cmdClearForm, cmdDefaultPath, cmdSoundTest});

    cmdApply->onClick = [this] { cmdApply_Click(); };
    cmdClearForm->onClick = [this] { cmdClearForm_Click(); };
    cmdDefaultPath->onClick = [this] { cmdDefaultPath_Click(); };
    cmdSoundTest->onClick = [this] { cmdSoundTest_Click(); };
    txtEditWAVEFileNamePath->onKeyUp = [this](int code, int shift) { txtEditWAVEFileNamePath_KeyUp(code, shift); };
    placeOverBoard([] { frmEditWAVEFileNamePath.unload(); });
}

// The row index and text are taken before the window is unloaded, since both come from this form.
// The path is stored without a check that the file exists; only the sound test looks at that. A
// negative row skips the write.
void FrmEditWAVEFileNamePath::cmdApply_Click() {
    const int i = editedRow();
    booDataChanged = true;
    QString s;
    ignoreErrors([&] { s = strNoNull(Variant(txtEditWAVEFileNamePath->text())); });
    if (i >= 0) ignoreErrors([&] { frmChimewick().txtWAVEFileNamePath[i]->setText(s); });
    ignoreErrors([] { frmEditWAVEFileNamePath.unload(); });
    ignoreErrors([] { frmChimewick().show(); });
}

void FrmEditWAVEFileNamePath::cmdClearForm_Click() {
    // Applying after this stores an empty path for the row.
    txtEditWAVEFileNamePath->setText(QString());
}

void FrmEditWAVEFileNamePath::cmdDefaultPath_Click() {
    // The program folder and the default sound's name, with this platform's separator.
    ignoreErrors([this] {
        txtEditWAVEFileNamePath->setText(services().process->programFolder() + QStringLiteral("/alarm.wav"));
    });
}

void FrmEditWAVEFileNamePath::cmdSoundTest_Click() {
    QString p;
    // Passes the text through the same strNoNull call as Apply, so the test tries the very path
    // that would be stored.
    ignoreErrors([&] { p = strNoNull(Variant(txtEditWAVEFileNamePath->text())); });
    ignoreErrors([&] {
        // Three cases: an empty text asks for a path, an existing file is played, and any other
        // path is reported as missing. Emptiness is tested first, so the missing-file message
        // always has a path to show.
        if (p.isEmpty()) {
            services().dialogs->message({QStringLiteral("Please enter your custom path or use the 'D'efault button "
                                                        "to let the program set you a path."),
                                         QStringLiteral("NO PATH ENTERED"), Buttons::OkCancel, Icon::None});
        } else if (files::existsNormal(p)) {
            // A file that cannot be played is explained like a missing one;
            // while another sound plays, the test waits for another click.
            const PlayResult r = services().sound->playSync(p);
            // The service's own reason is added to the message, which tells a file that exists but
            // will not play from a missing one.
            if (!r.played() && r.outcome != PlayResult::Outcome::Busy)
                services().dialogs->message(
                    {QStringLiteral("Cannot play the file:\r\n") + p + QStringLiteral("\r\n") + r.reason,
                     QStringLiteral("CANNOT PLAY THE FILE"), Buttons::OkCancel, Icon::None});
        } else {
            services().dialogs->message({QStringLiteral("Missing the file:\r\n") + p, QStringLiteral("PATH NOT FOUND"),
                                         Buttons::OkCancel, Icon::None});
        }
    });
}

void FrmEditWAVEFileNamePath::txtEditWAVEFileNamePath_KeyUp(int KeyCode, int) {
    // Enter in the box does the same as a click on Apply. The form may be gone after this call, so
    // nothing should follow it here.
    if (KeyCode == 13) ignoreErrors([this] { cmdApply_Click(); });
}
