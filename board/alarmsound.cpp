// Alarm sound: one play of a row's sound, the 15-second repetition with its
// flashing turn-off button, and the play count box.

#include <limits>

#include "board/frmchimewick.h"
#include "platform/files.h"
#include "platform/services.h"
#include "store/conversions.h"
#include "store/errors.h"
#include "store/modvariables.h"

using namespace platform;

void FrmChimewick::subPlayRowSound(const int16_t& Row) {
    QString path;
    ignoreErrors([&] {
        if (Row >= 0 && Row < 13) path = strNoNull(Variant(txtWAVEFileNamePath[Row]->text()));
    });
    const QString defaultPath = services().process->programFolder() + QStringLiteral("/alarm.wav");
    if (path.isEmpty()) path = defaultPath;
    if (files::existsNormal(path)) {
        ignoreErrors([&] { services().sound->playSync(path); });
        setToolTipText(chkSoundOnOff, QStringLiteral("Played: ") + path);
        return;
    }
    // A row's missing file must not silence this alarm or any later one:
    // the default sound stands in, and only a missing default switches the
    // sound off. The tooltip names the file that was not found.
    if (path != defaultPath && files::existsNormal(defaultPath)) {
        ignoreErrors([&] { services().sound->playSync(defaultPath); });
    } else {
        ignoreErrors([&] { chkSoundOnOff->setValue(0); });
    }
    setToolTipText(chkSoundOnOff, QStringLiteral("File Not Found: ") + path);
}

void FrmChimewick::tmrAlarmSound_Timer() {
    ignoreErrors([] {
        if (lngAlarmsToPlay > std::numeric_limits<int32_t>::min()) lngAlarmsToPlay = lngAlarmsToPlay - 1;
    });
    booCheckAlarms = true;
    ignoreErrors([this] { subShowAlarmsToPlay(); });
    doEvents();
    if (lngAlarmsToPlay < 1) ignoreErrors([this] { subTurnOffAlarm(); });
    doEvents();
    ignoreErrors([] { services().sound->beep(); });
    ignoreErrors([this] { subPlayRowSound(intSoundRow); });
}

void FrmChimewick::subShowAlarmsToPlay() {
    cmdSnooze->setText(QStringLiteral("turn off? ") + QString::number(lngAlarmsToPlay) +
                       QStringLiteral(" alarms to play"));
}

void FrmChimewick::tmrAlarmSoundFlash_Timer() {
    ignoreErrors([this] { setBackColor(cmdSnooze, cmdSnooze->strikethrough() ? 0x8080FF : 0xC0C0FF); });
    ignoreErrors([this] { cmdSnooze->setStrikethrough(!cmdSnooze->strikethrough()); });
}

void FrmChimewick::subTurnOffAlarm() {
    ignoreErrors([this] { tmrAlarmSoundFlash->setEnabled(false); });
    lngAlarmsToPlay = 0;
    ignoreErrors([this] {
        tmrAlarmSound->setInterval(0);
        tmrAlarmSound->setEnabled(false);
    });
    ignoreErrors([this] {
        cmdSnooze->setVisible(false);
        cmdSnooze->setText(QStringLiteral("click me to turn off the alarm"));
        cmdSnooze->setStrikethrough(false);
        setBackColor(cmdSnooze, 0xC0C0FF);
    });
}

void FrmChimewick::cmdSnooze_Click() {
    subTurnOffAlarm();
}

void FrmChimewick::txtSoundOffTimes_LostFocus() {
    ignoreErrors([this] { txtSoundOffTimes->setText(QString::number(lngNoNull(Variant(txtSoundOffTimes->text())))); });
    ignoreErrors([this] {
        if (lngNoNull(Variant(txtSoundOffTimes->text())) < 1) txtSoundOffTimes->setText(QStringLiteral("1"));
    });
    // A count that does not fit the 16-bit field stays in the box for this
    // run and is not stored. A store that fails is reported: the count holds
    // for this run only.
    const int32_t n = lngNoNull(Variant(txtSoundOffTimes->text()));
    if (n > std::numeric_limits<int16_t>::max()) return;
    try {
        MyDB()->execute(QStringLiteral("UPDATE tblprogramsetting set intSoundAlarmTimes = ?"), {Variant(int(n))});
    } catch (const RuntimeError& e) {
        showError(QStringLiteral("txtSoundOffTimes_LostFocus"), e, true);
    }
}

void FrmChimewick::subApplyChimewickFormProgramSettings() {
    try {
        auto rs = MyDB()->openRecordset(
            QStringLiteral("SELECT intSoundAlarmTimes FROM tblprogramsetting ORDER BY lngprogramsettingid;"),
            RecordsetKind::Snapshot);
        if (rs->eof()) {
            txtSoundOffTimes->setText(QStringLiteral("0"));
        } else {
            rs->moveFirst();
            txtSoundOffTimes->setText(QString::number(lngNoNull(rs->field(QStringLiteral("intSoundAlarmTimes")))));
            rs->close();
        }
    } catch (const RuntimeError& e) {
        showError(QStringLiteral("subApplyChimewickFormProgramSettings"), e, true);
    }
}
