#pragma once
// The alarm board: thirteen rows, the clock, the bottom panel and the three
// timers. Handlers of a row's control arrays take the row index first.

#include <QDateTime>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>

#include "board/engine.h"
#include "platform/controls.h"
#include "platform/forms.h"

class FrmChimewick : public platform::Form {
public:
    FrmChimewick();
    ~FrmChimewick() override;
    QWidget* board() const { return widget(); }

    // ---- the rows ----
    std::array<platform::Button*, 13> cmdSetDateTime{};
    std::array<platform::Label*, 13> lbl24{};
    std::array<platform::TextBox*, 13> txtCWDate{};
    std::array<platform::TextBox*, 13> txtCWTime{};
    std::array<platform::Label*, 13> lblCountDownHours{};
    std::array<platform::Label*, 13> lblRowNumber{};
    std::array<platform::TextBox*, 13> txtCWDetails{};
    std::array<platform::TextBox*, 13> txtWAVEFileNamePath{};
    std::array<platform::Button*, 13> cmdSoundRow{};
    std::array<platform::TextBox*, 13> txtURL{};
    std::array<platform::Button*, 13> cmdOpenURL{};
    std::array<platform::Button*, 13> cmdEditURL{};
    std::array<platform::Label*, 13> lblUrlToolTip{};
    std::array<platform::Button*, 13> cmdClearRow{};

    // ---- the other controls ----
    platform::Label *lblSetButton, *lblCWDate, *lblCWTime, *lblRows, *lblEventDesc, *txtCurrentDateTime;
    platform::TextBox *txtJumpDay, *txtJumpHour, *txtJumpMinutes;
    QWidget* picBottom;
    platform::Button* cmdLoad;
    platform::CheckBox *chkSoundOnOff, *chkShow, *chkTimeRow, *chkMinimizeToTray;
    platform::TextBox* txtSoundOffTimes;
    platform::Button* cmdSnooze;
    platform::Button* cmdSave;
    platform::Button* cmdClearForm;
    std::unique_ptr<platform::Timer> tmrChimewick, tmrAlarmSoundFlash, tmrAlarmSound;

    // The row whose sound the next play uses.
    int16_t intSoundRow = 0;

    // ---- public procedures ----
    void subSetMainForeAndBackGroundColors();
    void basLoadChimewicks(bool booAsk);
    // True when every step of the save succeeded (a failed save is rolled back).
    bool basSaveChimewicks();

    // ---- the window's own events ----
    void formLoad() override;
    void formResize() override;
    void Form_Load();
    void Form_Resize();
    void Form_MouseMove();

    // ---- alarm engine ----
    void tmrChimewick_Timer();
    // Notes the clock at which row Index's committed texts were written, so
    // the row counts the moments after its commit, not after the next tick.
    void noteCommitted(int Index);

    // ---- row entry ----
    void txtCWTime_KeyPress(int Index, int& KeyAscii);
    void txtCWDate_Change(int Index);
    void txtCWTime_Change(int Index);
    void txtCWDetails_Change(int Index);
    void txtCWDate_KeyUp(int Index, int KeyCode, int Shift);
    void txtCWTime_KeyUp(int Index, int KeyCode, int Shift);
    void txtCWDate_LostFocus(int Index);
    void txtCWTime_LostFocus(int Index);
    void txtCWDetails_LostFocus(int Index);
    void subSet24HourLabel(int Index);
    void subResetDetailsBackColor(int Index);

    // ---- row store ----
    void cmdLoad_Click();
    void cmdSave_Click();

    // ---- sound ----
    void subPlayRowSound(const int16_t& Row);
    // A beep and a play of intSoundRow's sound; while a sound plays, they
    // are noted and come once it has ended.
    void subSoundAlarm();
    void subTurnOffAlarm();
    void subShowAlarmsToPlay();
    void tmrAlarmSound_Timer();
    void tmrAlarmSoundFlash_Timer();
    void cmdSnooze_Click();
    void txtSoundOffTimes_LostFocus();
    void subApplyChimewickFormProgramSettings();

    // ---- row buttons ----
    void cmdSoundRow_Click(int Index);
    void cmdEditURL_Click(int Index);
    void cmdOpenURL_Click(int Index);

    // ---- setting check boxes ----
    void chkSoundOnOff_Click();
    void chkShow_Click();
    void chkTimeRow_Click();
    void chkMinimizeToTray_Click();

    // ---- time row ----
    void txtJumpDay_DblClick();
    void txtJumpHour_DblClick();
    void txtJumpMinutes_DblClick();
    void txtJumpDay_KeyDown(int KeyCode, int Shift);
    void txtJumpHour_KeyDown(int KeyCode, int Shift);
    void txtJumpMinutes_KeyDown(int KeyCode, int Shift);
    void txtJumpDay_GotFocus();
    void txtJumpHour_GotFocus();
    void txtJumpMinutes_GotFocus();
    void txtJumpDay_LostFocus();
    void txtJumpHour_LostFocus();
    void txtJumpMinutes_LostFocus();
    // Mode 1 fills the date, 2 the time, 3 both, from now plus the offsets.
    void subCalculateDayHourMins(int Index, int16_t Mode);
    void cmdSetDateTime_Click(int Index);
    void txtCWDate_DblClick(int Index);
    void txtCWTime_DblClick(int Index);

    // ---- clearing ----
    void cmdClearForm_Click();
    void cmdClearRow_Click(int Index);

private:
    void buildRows();
    void buildOthers();
    void setTabOrder();
    void emptyRowAfterError(int i);
    void emptyRow(int i);
    // The beep and play, and the repeat step, that fell due while a sound
    // played, each once, in turn.
    void catchUpSounds();
    // The beep and one play of a row's sound, with the turn-off button shown.
    void playAlarmSound(int16_t row);
    // Notes that the beep and play (or the repeat step) are due once the
    // sound now playing ends; the play may not be the board's own (the
    // sound-file editor's test), so a timer also looks for its end.
    void noteSoundDue(bool& due);
    std::unique_ptr<platform::TimerBackend> soundWait_;
    bool soundDue_ = false;
    bool repeatDue_ = false;
    bool catchingUp_ = false;
    void fillOrEmptyOnDoubleClick(int Index, platform::TextBox* box, QString& committed, int16_t Mode);
    // Trip bookkeeping per row: the committed texts as the engine last saw
    // them, the clock point its moments are counted from (its commit, or the
    // last tick that looked at it), and its last trip.
    struct RowWatch {
        QString date, time;
        engine::ClockPoint from;
        engine::Trip lastTrip;
    };
    RowWatch watch_[13];
    // The texts and clock of each row's last noted commit.
    struct Commit {
        QString date, time;
        engine::ClockPoint at;
    };
    Commit commits_[13];
    QDateTime prevTick_;
    // Each row's committed texts as last read, and the moment they name.
    struct RowMoment {
        QString date, time;
        bool valid = false, daily = false, readable = false;
        QDateTime moment;
        QTime timeOfDay;
    };
    RowMoment rowMoments_[13];
};

extern platform::FormInstance<FrmChimewick> frmChimewick;
