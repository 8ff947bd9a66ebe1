// The frame's setting menus: the four on/off pairs, "Limit Application
// Questions Asked" and the colour schemes. Each choice takes effect at once
// and is stored at once; a store that fails is reported and the choice holds
// for the running program.

#include "board/frmchimewick.h"
#include "mainwindow/mdichimewick.h"
#include "platform/controls.h"
#include "store/errors.h"
#include "store/modvariables.h"
#include "store/sidewindows.h"

using namespace platform;

namespace {

// Runs one settings statement; a failure is shown under the choosing item's name.
void store(const QString& proc, const QString& sql) {
    // Only a RuntimeError is caught here, and the function then returns normally, so a caller
    // carries on with its remaining steps after a failed statement. Any other exception passes
    // through.
    try {
        MyDB()->execute(sql);
    } catch (const RuntimeError& e) {
        showError(proc, e, true);
    }
}

// The pair's check marks change first, then the board's check box, then the stored setting. Value
// and sql must agree: 1 goes with True, 0 with False.
void settingPair(const char* proc, QAction* chosen, QAction* other, CheckBox* box, int value, const char* sql) {
    // Both marks are set outright rather than toggled, so choosing the item that is already on
    // leaves it on.
    chosen->setChecked(true);
    other->setChecked(false);
    // Going from 0 to 1 raises the box's click handler, while 1 to 1 raises nothing. An error from
    // that handler must not keep the choice from being stored.
    ignoreErrors([&] { box->setValue(value); });
    store(QString::fromLatin1(proc), QString::fromLatin1(sql));
}

}  // namespace

void MdiChimewick::mnuSoundOn_Click() {
    // The board's box is looked up while the arguments are built, before settingPair starts and
    // outside its ignoreErrors.
    settingPair("mnuSoundOn_Click", mnuSoundOn, mnuSoundOff, frmChimewick().chkSoundOnOff, 1,
                "UPDATE tblprogramsetting set booSound = True");
}
void MdiChimewick::mnuSoundOff_Click() {
    settingPair("mnuSoundOff_Click", mnuSoundOff, mnuSoundOn, frmChimewick().chkSoundOnOff, 0,
                "UPDATE tblprogramsetting set booSound = False");
}
void MdiChimewick::mnuPopupFormOn_Click() {
    settingPair("mnuPopupFormOn_Click", mnuPopupFormOn, mnuPopupFormOff, frmChimewick().chkShow, 1,
                "UPDATE tblprogramsetting set booAlarmPopupForm = True");
}
void MdiChimewick::mnuPopupFormOff_Click() {
    settingPair("mnuPopupFormOff_Click", mnuPopupFormOff, mnuPopupFormOn, frmChimewick().chkShow, 0,
                "UPDATE tblprogramsetting set booAlarmPopupForm = False");
}
void MdiChimewick::mnuActivateTimeRow_Click() {
    settingPair("mnuActivateTimeRow_Click", mnuActivateTimeRow, mnuDeactivateTimeRow, frmChimewick().chkTimeRow, 1,
                "UPDATE tblprogramsetting set booTimeRow = True");
}
void MdiChimewick::mnuDeactivateTimeRow_Click() {
    settingPair("mnuDeactivateTimeRow_Click", mnuDeactivateTimeRow, mnuActivateTimeRow, frmChimewick().chkTimeRow, 0,
                "UPDATE tblprogramsetting set booTimeRow = False");
}
void MdiChimewick::mnuMinimizedToTrayOn_Click() {
    settingPair("mnuMinimizedToTrayOn_Click", mnuMinimizedToTrayOn, mnuMinimizedToTrayOff,
                frmChimewick().chkMinimizeToTray, 1, "UPDATE tblprogramsetting set booMinimizeToTray = True");
}
void MdiChimewick::mnuMinimizedToTrayOff_Click() {
    settingPair("mnuMinimizedToTrayOff_Click", mnuMinimizedToTrayOff, mnuMinimizedToTrayOn,
                frmChimewick().chkMinimizeToTray, 0, "UPDATE tblprogramsetting set booMinimizeToTray = False");
}

void MdiChimewick::mnuDonotAskAnyMoreQuestions_Click() {
    // The new state is read once and serves both the mark and the statement: unchecked gives true
    // and stores True. The item must arrive with its old mark, as one that had already toggled
    // itself would be flipped back.
    const bool state = !mnuDonotAskAnyMoreQuestions->isChecked();
    mnuDonotAskAnyMoreQuestions->setChecked(state);
    store(QStringLiteral("mnuDonotAskAnyMoreQuestions_Click"),
          QStringLiteral("UPDATE tblprogramsetting set booDonotAskAnyMore = ") +
              (state ? QStringLiteral("True") : QStringLiteral("False")));
}

// The number n indexes names without a range check, so it must be 0, 1 or 2.
void MdiChimewick::colourScheme(int n) {
    static const char* const names[] = {"mnuColorRegular_Click", "mnuColorMatrix_Click", "mnuColorCustom_Click"};
    // Declared ahead of the store so that its scope also spans the recolouring further down.
    OneBoxPerFailure action;  // the store and the custom colours' reload may meet the same file
    ignoreErrors([] { subUnloadOtherForms(); });
    mnuColorRegular->setChecked(n == 0);
    mnuColorMatrix->setChecked(n == 1);
    mnuColorCustom->setChecked(n == 2);
    // Set before the recolouring, so code run from there sees the new scheme. A failed store does
    // not put the old number back.
    intColorPick = int16_t(n);
    // With n = 1 a failure is reported under mnuColorMatrix_Click, and the statement ends in
    // intColorPick = 1.
    store(QString::fromLatin1(names[n]), QStringLiteral("UPDATE tblprogramsetting set intColorPick = %1;").arg(n));
    ignoreErrors([] { frmChimewick().subSetMainForeAndBackGroundColors(); });
    ignoreErrors([] { subSetMDIFormSize(); });
    booCheckAlarms = true;
}

void MdiChimewick::mnuColorRegular_Click() {
    colourScheme(0);
}
void MdiChimewick::mnuColorMatrix_Click() {
    colourScheme(1);
}
void MdiChimewick::mnuColorCustom_Click() {
    colourScheme(2);
}
