// The alarm engine: the clock timer's tick, once a second.

#include "board/engine.h"
#include "board/frmchimewick.h"
#include "mainwindow/mdichimewick.h"
#include "platform/dates.h"
#include "platform/services.h"
#include "store/conversions.h"
#include "store/modvariables.h"

#include <limits>

using namespace platform;

void FrmChimewick::emptyRowAfterError(int i) {
    txtCWDate[i]->setText(QString());
    strCWDate[i].clear();
    txtCWTime[i]->setText(QString());
    strCWTime[i].clear();
}

void FrmChimewick::tmrChimewick_Timer() {
    const bool minimised = lngWindowState == 1;
    // The clock is read once; the whole tick works from this moment.
    QDateTime now = services().clock->now();
    now = now.addMSecs(-now.time().msec());
    const QString clockText = dates::formatClock(now);
    if (!minimised && clockText != lastClockCaption_) {
        txtCurrentDateTime->setCaption(clockText);
        lastClockCaption_ = clockText;
    }

    // A row whose committed texts changed since the last tick counts only
    // moments after this tick: a moment that had passed when it was
    // committed never trips.
    for (int i = 0; i < 13; ++i) {
        if (strCWDate[i] != seenDate_[i] || strCWTime[i] != seenTime_[i]) {
            seenDate_[i] = strCWDate[i];
            seenTime_[i] = strCWTime[i];
            armedFrom_[i] = now;
        }
    }
    const QDateTime prev = prevTick_;
    prevTick_ = now;
    struct ArmAfterTick {
        QDateTime* armed;
        QDateTime at;
        ~ArmAfterTick() {
            for (int i = 0; i < 13; ++i) armed[i] = at;
        }
    } rearm{armedFrom_, now};

    // Gate: second 00, a request, or a new minute whose second 00 no tick saw.
    if (!booCheckAlarms) {
        const bool newMinute = prev.isValid() && (prev.date() != now.date() || prev.time().hour() != now.time().hour() ||
                                                  prev.time().minute() != now.time().minute());
        booCheckAlarms = lngReturnSeconds(clockText) == 0 || newMinute;
        if (!booCheckAlarms) return;
    }

    bool tripped = false;
    const QString today = dates::formatDate(now.date());
    for (int i = 0; i < 13; ++i) {
        try {
            const QString timeText = strCWTime[i];
            if (timeText.isEmpty()) continue;
            QString dateText = strCWDate[i];
            QString def = QStringLiteral("done");
            bool daily = false;
            if (!dates::isDate(dateText)) {
                dateText = today;
                def = QStringLiteral("zZZzz");
                daily = true;
            }
            const auto moment = dates::parseDateTime(dateText + QLatin1Char(' ') + timeText);
            if (!moment) throw RuntimeError(err::TypeMismatch, QStringLiteral("Type mismatch"));
            const long long left = dates::secondsBetween(now, *moment);
            if (left > std::numeric_limits<int32_t>::max() || left < std::numeric_limits<int32_t>::min())
                throw RuntimeError(err::Overflow, QStringLiteral("Overflow"));

            const bool onTime = left == 0;
            const bool late = left < 0 && left >= -engine::kLateTripSeconds && armedFrom_[i].isValid() &&
                              *moment > armedFrom_[i];
            if ((onTime || late) && lastTripped_[i] != *moment) {
                lastTripped_[i] = *moment;
                intSoundRow = int16_t(i);
                tripped = true;
            }
            if (minimised) continue;
            lblCountDownHours[i]->setCaption(strPrintCountDownHours(int32_t(left), Variant(def)));
            const auto colour = daily ? engine::dailyRowColour(left, intColorPick)
                                      : engine::datedRowColour(left, intColorPick);
            if (colour) setBackColor(txtCWDetails[i], *colour);
        } catch (const std::exception&) {
            emptyRowAfterError(i);
            return;  // booCheckAlarms stays set: the next tick evaluates again
        }
    }

    if (!tripped) {
        booCheckAlarms = false;
        return;
    }

    // Trip actions.
    try {
        auto& frame = mdiChimewick();
        frame.subRemoveTrayIcon();
        frame.subMinimizeToTray(false, QStringLiteral("ALARM @ ") + dates::formatAlarm(now));
        doEvents();
        booCheckAlarms = true;
        if (chkShow->value() != 0) {
            lngWindowState = 0;
            frame.setWindowState(0);
            frame.show();
            doEvents();
        }
        if (booSoundOn && lngAlarmsToPlay < 1) {
            const int64_t count = int64_t(lngNoNull(Variant(txtSoundOffTimes->text()))) - 1;
            lngAlarmsToPlay = int32_t(std::max<int64_t>(count, std::numeric_limits<int32_t>::min()));
            if (lngAlarmsToPlay > 0) {
                tmrAlarmSoundFlash->setEnabled(true);
                cmdSnooze->setVisible(true);
                tmrAlarmSound->setInterval(15000);
                tmrAlarmSound->setEnabled(true);
                doEvents();
            }
            services().sound->beep();
            subPlayRowSound(intSoundRow);
        }
    } catch (const std::exception&) {
    }
}
