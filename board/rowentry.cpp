// Row entry: the time box's key filter, the change handlers, and the commits
// of the date and time boxes.

#include "board/engine.h"
#include "board/frmchimewick.h"
#include "platform/dates.h"
#include "store/conversions.h"
#include "store/errors.h"
#include "store/modvariables.h"

using namespace platform;

// KeyAscii is a reference, so what is written here replaces the typed key. Codes 48 to 58 are the
// digits and the colon, which follows 9 in ASCII; 8 is Backspace. A space turns into a colon, so
// typing "09 30" gives "09:30".
void FrmChimewick::txtCWTime_KeyPress(int /*Index*/, int& KeyAscii) {
    if (KeyAscii == 8 || (KeyAscii >= 48 && KeyAscii <= 58)) return;
    if (KeyAscii == 32) {
        KeyAscii = 58;
        return;
    }
    KeyAscii = 0;
}

// The countdown and the 24-hour marker belong to the old text, so both go until the commit works
// them out again. strCWDate is left alone: its difference from the box is how basSaveChimewicks
// finds an edit that is not yet committed.
void FrmChimewick::txtCWDate_Change(int Index) {
    booDataChanged = true;
    lbl24[Index]->hide();
    lblCountDownHours[Index]->setCaption(QString());
    subResetDetailsBackColor(Index);
}

void FrmChimewick::txtCWTime_Change(int Index) {
    booDataChanged = true;
    lbl24[Index]->hide();
    lblCountDownHours[Index]->setCaption(QString());
    subResetDetailsBackColor(Index);
}

void FrmChimewick::txtCWDetails_Change(int) {
    booDataChanged = true;
}

// Enter commits by the same path as leaving the box, so both follow one set of rules.
void FrmChimewick::txtCWDate_KeyUp(int Index, int KeyCode, int) {
    try {
        if (KeyCode == 13) txtCWDate_LostFocus(Index);
    } catch (const RuntimeError& e) {
        showError(QStringLiteral("txtCWDate_KeyUp"), e, false);
    }
}

void FrmChimewick::txtCWTime_KeyUp(int Index, int KeyCode, int) {
    try {
        if (KeyCode == 13) txtCWTime_LostFocus(Index);
    } catch (const RuntimeError& e) {
        showError(QStringLiteral("txtCWTime_KeyUp"), e, false);
    }
}

void FrmChimewick::txtCWDate_LostFocus(int Index) {
    try {
        const QString s = strNoNull(Variant(txtCWDate[Index]->text()));
        // A time alone ("9:00") is no date.
        txtCWDate[Index]->setText(dates::isDate(s) ? dates::formatDateText(s) : QString());
        // Taken after formatting, so the committed text equals what the box shows.
        strCWDate[Index] = txtCWDate[Index]->text();
        lblCountDownHours[Index]->setCaption(QString());
        // Needs the final text in the box, because it reads the boxes and not the committed
        // strings.
        subSet24HourLabel(Index);
        booCheckAlarms = true;
        subResetDetailsBackColor(Index);
        noteCommitted(Index);
    } catch (const RuntimeError& e) {
        showError(QStringLiteral("txtCWDate_LostFocus"), e, false);
    }
}

// Brings the typed time into range, then writes the same text to the box and to strCWTime, so that
// a later save sees no pending edit.
void FrmChimewick::txtCWTime_LostFocus(int Index) {
    try {
        QString s = strNoNull(Variant(txtCWTime[Index]->text()));
        // Only five characters count as a time: "09:30" goes on, while "9:30" is emptied.
        if (s.size() == 5) {
            // An hour over 23 becomes 00 and the minutes stay, so "25:30" gives "00:30". The
            // minute check then works on that result: "25:75" becomes "00:75" and then "00:00".
            if (lngNoNull(Variant(s.left(2))) > 23) s = QStringLiteral("00:") + s.mid(3, 2);
            if (lngNoNull(Variant(s.mid(3, 2))) > 59) s = s.left(2) + QStringLiteral(":00");
            // A text that does not read as a clock time commits as "", never
            // as a wrong alarm time.
            s = dates::formatTimeText(s);
            lblCountDownHours[Index]->setCaption(QString());
        } else {
            s.clear();
        }
        txtCWTime[Index]->setText(s);
        strCWTime[Index] = s;
        subSet24HourLabel(Index);
        booCheckAlarms = true;
        subResetDetailsBackColor(Index);
        noteCommitted(Index);
    } catch (const RuntimeError& e) {
        showError(QStringLiteral("txtCWTime_LostFocus"), e, false);
    }
}

// The details text has no committed copy, so nothing is stored here. A row with a date or a time
// keeps its present colour.
void FrmChimewick::txtCWDetails_LostFocus(int Index) {
    if (txtCWDate[Index]->text().isEmpty() && txtCWTime[Index]->text().isEmpty()) subResetDetailsBackColor(Index);
    booCheckAlarms = true;
}

// The marker stands for a time without a date, and basSaveChimewicks stores its visibility as
// booRepeat. A valid date hides it whatever the time; "07:15" with no date shows it.
void FrmChimewick::subSet24HourLabel(int Index) {
    if (dates::isDate(strNoNull(Variant(txtCWDate[Index]->text())))) {
        lbl24[Index]->hide();
        return;
    }
    const QString t = strNoNull(Variant(txtCWTime[Index]->text()));
    if (t.size() == 5 && t.contains(QLatin1Char(':'))) lbl24[Index]->show();
}

// When the scheme gives no background, the box keeps the colour it has.
void FrmChimewick::subResetDetailsBackColor(int Index) {
    if (const auto b = engine::schemeBackground(intColorPick)) setBackColor(txtCWDetails[Index], *b);
}
