// The time row: the three offset boxes, the rows' set buttons and the
// double-clicks on a row's date and time boxes. A fill reads the clock once
// and commits through the row's own date and time commits.

#include "board/frmchimewick.h"
#include "board/timerowcalc.h"
#include "platform/dates.h"
#include "platform/services.h"
#include "store/conversions.h"
#include "store/errors.h"
#include "store/modvariables.h"

using namespace platform;

namespace {

constexpr long kTyped = 0x80FF;  // an offset the user has typed
constexpr long kUntouched = 0xFFFFFF;

long long offsetOf(const TextBox* box) {
    return lngNoNull(Variant(box->text()));
}

void keyDown(TextBox* box) {
    ignoreErrors([box] { setBackColor(box, kTyped); });
}

// A box that shows only the start value is emptied for typing.
void gotFocus(TextBox* box) {
    if (box->text() == QLatin1String("0")) box->clear();
}

void reset(TextBox* box) {
    box->setText(QStringLiteral("0"));
    setBackColor(box, kUntouched);
}

void lostFocus(TextBox* box) {
    box->setText(QString::number(offsetOf(box)));
}

}  // namespace

void FrmChimewick::subCalculateDayHourMins(int Index, int16_t Mode) {
    try {
        const timerow::Fill fill = timerow::fillFrom(services().clock->now(), offsetOf(txtJumpDay),
                                                     offsetOf(txtJumpHour), offsetOf(txtJumpMinutes));
        if (Mode == 1 || Mode == 3) {
            if (!fill.date.isValid()) throw RuntimeError(err::Overflow, QStringLiteral("Overflow"));
            txtCWDate[Index]->setText(dates::formatDate(fill.date));
            strCWDate[Index] = txtCWDate[Index]->text();
            txtCWDate_LostFocus(Index);
        }
        if (Mode == 2 || Mode == 3) {
            txtCWTime[Index]->setText(dates::formatTime(fill.time));
            strCWTime[Index] = txtCWTime[Index]->text();
            txtCWTime_LostFocus(Index);
        }
    } catch (const RuntimeError& e) {
        showError(QStringLiteral("subCalculateDayHourMins"), e, false);
    }
}

void FrmChimewick::cmdSetDateTime_Click(int Index) {
    booDataChanged = true;
    ignoreErrors([&] { subCalculateDayHourMins(Index, 3); });
    lngWindowState = 0;
    booCheckAlarms = true;
}

// A double click fills an empty date or time box from now, and empties a
// box that holds text together with its committed text.
void FrmChimewick::fillOrEmptyOnDoubleClick(int Index, TextBox* box, QString& committed, int16_t Mode) {
    ignoreErrors([&] {
        if (box->text().isEmpty()) {
            subCalculateDayHourMins(Index, Mode);
        } else {
            committed.clear();
            box->setText(QString());
        }
    });
    ignoreErrors([&] { lblCountDownHours[Index]->setCaption(QString()); });
    booCheckAlarms = true;
}

void FrmChimewick::txtCWDate_DblClick(int Index) {
    fillOrEmptyOnDoubleClick(Index, txtCWDate[Index], strCWDate[Index], 1);
}

void FrmChimewick::txtCWTime_DblClick(int Index) {
    fillOrEmptyOnDoubleClick(Index, txtCWTime[Index], strCWTime[Index], 2);
}

// ---- the offset boxes ----------------------------------------------------------

void FrmChimewick::txtJumpDay_KeyDown(int, int) {
    keyDown(txtJumpDay);
}
void FrmChimewick::txtJumpHour_KeyDown(int, int) {
    keyDown(txtJumpHour);
}
void FrmChimewick::txtJumpMinutes_KeyDown(int, int) {
    keyDown(txtJumpMinutes);
}

void FrmChimewick::txtJumpDay_GotFocus() {
    gotFocus(txtJumpDay);
}
void FrmChimewick::txtJumpHour_GotFocus() {
    gotFocus(txtJumpHour);
}
void FrmChimewick::txtJumpMinutes_GotFocus() {
    gotFocus(txtJumpMinutes);
}

void FrmChimewick::txtJumpDay_DblClick() {
    reset(txtJumpDay);
}
void FrmChimewick::txtJumpHour_DblClick() {
    reset(txtJumpHour);
}
void FrmChimewick::txtJumpMinutes_DblClick() {
    reset(txtJumpMinutes);
}

void FrmChimewick::txtJumpDay_LostFocus() {
    lostFocus(txtJumpDay);
}
void FrmChimewick::txtJumpHour_LostFocus() {
    lostFocus(txtJumpHour);
}
void FrmChimewick::txtJumpMinutes_LostFocus() {
    lostFocus(txtJumpMinutes);
}
