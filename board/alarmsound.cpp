// Alarm sound: one play of a row's sound, the 15-second repetition with its
// flashing turn-off button, and the play count box. A play keeps the window
// answering (the clock runs, the turn-off button stops the sound), and a
// beep, play or repeat step that falls due meanwhile waits until it ends.

#include <limits>

#include "board/frmchimewick.h"
#include "platform/files.h"
#include "platform/services.h"
#include "store/conversions.h"
#include "store/errors.h"
#include "store/modvariables.h"

using namespace platform;

namespace {
// One play of a file that the file search found; the tooltip text when it
// played or could not be played through no fault of the file, or empty
// when the file holds nothing playable.
QString playFound(const QString& path, QString& unplayable) {
    PlayResult r;
    ignoreErrors([&] { r = services().sound->playSync(path); });
    if (r.played()) return QStringLiteral("Played: ") + path;
    const QString tip = QStringLiteral("Could Not Play: ") + path + QStringLiteral(" (") + r.reason + QLatin1Char(')');
    if (r.outcome != PlayResult::Outcome::Unplayable) return tip;
    unplayable = tip;
    return {};
}
}  // namespace

void FrmChimewick::subPlayRowSound(const int16_t& Row) {
    QString path;
    ignoreErrors([&] {
        if (Row >= 0 && Row < 13) path = strNoNull(Variant(txtWAVEFileNamePath[Row]->text()));
    });
    const QString defaultPath = services().process->programFolder() + QStringLiteral("/alarm.wav");
    if (path.isEmpty()) path = defaultPath;
    // A sound that plays now would play over the one still playing.
    if (services().sound->playing()) return;
    QString tip = QStringLiteral("File Not Found: ") + path;
    if (files::existsNormal(path)) {
        const QString played = playFound(path, tip);
        if (!played.isEmpty()) {
            setToolTipText(chkSoundOnOff, played);
            return;
        }
    }
    // A row's file that is missing, or holds no sound that can be played,
    // must not silence this alarm or any later one: the default sound stands
    // in, and only a default that cannot be played switches the sound off.
    // The tooltip names the row's file and what was wrong with it.
    QString ignored;
    const bool standIn =
        path != defaultPath && files::existsNormal(defaultPath) && !playFound(defaultPath, ignored).isEmpty();
    if (!standIn) ignoreErrors([&] { chkSoundOnOff->setValue(0); });
    setToolTipText(chkSoundOnOff, tip);
}

void FrmChimewick::subSoundAlarm() {
    // Sounds never overlap: what falls due during a play comes after it.
    if (services().sound->playing()) {
        noteSoundDue(soundDue_);
        return;
    }
    // The row is taken before the beep: a trip during the beep is held back
    // for after this play.
    playAlarmSound(intSoundRow);
    catchUpSounds();
}

void FrmChimewick::playAlarmSound(int16_t row) {
    // Every alarm sound can be stopped, a single play and a repetition's
    // last one too: the turn-off button stands while it plays.
    ignoreErrors([this] { cmdSnooze->setVisible(true); });
    ignoreErrors([] { services().sound->beep(); });
    ignoreErrors([&] { subPlayRowSound(row); });
}

void FrmChimewick::noteSoundDue(bool& due) {
    due = true;
    ignoreErrors([this] {
        if (!soundWait_)
            soundWait_ = services().clock->makeTimer([this] {
                if (services().sound->playing()) return;
                soundWait_->stop();
                catchUpSounds();
            });
        soundWait_->start(100, false);
    });
}

void FrmChimewick::catchUpSounds() {
    if (catchingUp_) return;  // the loop further down the stack takes them
    catchingUp_ = true;
    while (soundDue_ || repeatDue_) {
        if (soundDue_) {
            soundDue_ = false;
            playAlarmSound(intSoundRow);
        } else {
            repeatDue_ = false;
            if (tmrAlarmSound->enabled()) tmrAlarmSound_Timer();
        }
    }
    // The button goes with the last sound, unless a repetition goes on.
    ignoreErrors([this] {
        if (lngAlarmsToPlay < 1 && !tmrAlarmSound->enabled() && !services().sound->playing())
            cmdSnooze->setVisible(false);
    });
    catchingUp_ = false;
}

void FrmChimewick::tmrAlarmSound_Timer() {
    // A step that falls due while a sound plays runs once that sound ends.
    if (services().sound->playing()) {
        noteSoundDue(repeatDue_);
        return;
    }
    ignoreErrors([] {
        if (lngAlarmsToPlay > std::numeric_limits<int32_t>::min()) lngAlarmsToPlay = lngAlarmsToPlay - 1;
    });
    booCheckAlarms = true;
    ignoreErrors([this] { subShowAlarmsToPlay(); });
    doEvents();
    if (lngAlarmsToPlay < 1) ignoreErrors([this] { subTurnOffAlarm(); });
    doEvents();
    subSoundAlarm();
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
    // The sound that plays ends now, and what was waiting for it never comes.
    ignoreErrors([] { services().sound->stop(); });
    soundDue_ = false;
    repeatDue_ = false;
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
