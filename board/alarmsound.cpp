// Alarm sound: one play of a row's sound, the 15-second repetition with its
// flashing turn-off button, and the play count box.

#include "board/frmchimewick.h"
#include "platform/files.h"
#include "platform/services.h"
#include "store/conversions.h"
#include "store/errors.h"
#include "store/modvariables.h"

#include <limits>

using namespace platform;

namespace {
template <class F>
void skipOnError(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}
}  // namespace

void FrmChimewick::subPlayRowSound(const int16_t& Row) {
    QString path;
    skipOnError([&] {
        if (Row >= 0 && Row < 13) path = strNoNull(Variant(txtWAVEFileNamePath[Row]->text()));
    });
    if (path.isEmpty()) path = services().process->programFolder() + QStringLiteral("/alarm.wav");
    if (files::existsNormal(path)) {
        skipOnError([&] { services().sound->playSync(path); });
        setToolTipText(chkSoundOnOff, QStringLiteral("Played: ") + path);
    } else {
        skipOnError([&] { chkSoundOnOff->setValue(0); });
        setToolTipText(chkSoundOnOff, QStringLiteral("File Not Found: ") + path);
    }
}

void FrmChimewick::tmrAlarmSound_Timer() {
    skipOnError([] {
        if (lngAlarmsToPlay > std::numeric_limits<int32_t>::min()) lngAlarmsToPlay = lngAlarmsToPlay - 1;
    });
    booCheckAlarms = true;
    skipOnError([this] { subShowAlarmsToPlay(); });
    doEvents();
    if (lngAlarmsToPlay < 1) skipOnError([this] { subTurnOffAlarm(); });
    doEvents();
    skipOnError([] { services().sound->beep(); });
    skipOnError([this] { subPlayRowSound(intSoundRow); });
}

void FrmChimewick::subShowAlarmsToPlay() {
    cmdSnooze->setText(QStringLiteral("turn off? ") + QString::number(lngAlarmsToPlay) +
                       QStringLiteral(" alarms to play"));
}

void FrmChimewick::tmrAlarmSoundFlash_Timer() {
    skipOnError([this] { setBackColor(cmdSnooze, cmdSnooze->strikethrough() ? 0x8080FF : 0xC0C0FF); });
    skipOnError([this] { cmdSnooze->setStrikethrough(!cmdSnooze->strikethrough()); });
}

void FrmChimewick::subTurnOffAlarm() {
    skipOnError([this] { tmrAlarmSoundFlash->setEnabled(false); });
    lngAlarmsToPlay = 0;
    skipOnError([this] {
        tmrAlarmSound->setInterval(0);
        tmrAlarmSound->setEnabled(false);
    });
    skipOnError([this] {
        cmdSnooze->setVisible(false);
        cmdSnooze->setText(QStringLiteral("click me to turn off the alarm"));
        cmdSnooze->setStrikethrough(false);
        setBackColor(cmdSnooze, 0xC0C0FF);
    });
}

void FrmChimewick::cmdSnooze_Click() { subTurnOffAlarm(); }

void FrmChimewick::txtSoundOffTimes_LostFocus() {
    skipOnError([this] { txtSoundOffTimes->setText(QString::number(lngNoNull(Variant(txtSoundOffTimes->text())))); });
    skipOnError([this] {
        if (lngNoNull(Variant(txtSoundOffTimes->text())) < 1) txtSoundOffTimes->setText(QStringLiteral("1"));
    });
    skipOnError([this] {
        // A count that does not fit the 16-bit field stays in the box for
        // this run and is not stored.
        const int32_t n = lngNoNull(Variant(txtSoundOffTimes->text()));
        if (n > std::numeric_limits<int16_t>::max()) return;
        MyDB()->execute(QStringLiteral("UPDATE tblprogramsetting set intSoundAlarmTimes = ?"), {Variant(int(n))});
    });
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
