// The alarm engine: the clock timer's tick, once a second.

#include <limits>

#include "board/engine.h"
#include "board/frmchimewick.h"
#include "mainwindow/mdichimewick.h"
#include "platform/dates.h"
#include "platform/services.h"
#include "store/conversions.h"
#include "store/modvariables.h"

using namespace platform;

namespace {
QDateTime wallClock(const QDate& d, const QTime& t) {
    return QDateTime(d, t, Qt::UTC);
}
}  // namespace

void FrmChimewick::emptyRowAfterError(int i) {
    txtCWDate[i]->setText(QString());
    strCWDate[i].clear();
    txtCWTime[i]->setText(QString());
    strCWTime[i].clear();
}

void FrmChimewick::tmrChimewick_Timer() {
    const bool minimised = lngWindowState == 1;
    // The clock is read once; the whole tick works from this moment. Its
    // wall-clock fields are kept as a plain (zone-less) date-time, so no
    // comparison below goes through the time-zone rules.
    const QDateTime local = services().clock->now();
    const QTime t0 = local.time();
    const QDateTime now = wallClock(local.date(), QTime(t0.hour(), t0.minute(), t0.second()));
    const QString clockText = dates::formatClock(now);
    if (!minimised) txtCurrentDateTime->setCaption(clockText);  // repaints only when it differs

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
        const bool newMinute =
            prev.isValid() && (prev.date() != now.date() || prev.time().hour() != now.time().hour() ||
                               prev.time().minute() != now.time().minute());
        booCheckAlarms = now.time().second() == 0 || newMinute;  // the clock text's second
        if (!booCheckAlarms) return;
    }

    bool tripped = false;
    for (int i = 0; i < 13; ++i) {
        try {
            if (strCWTime[i].isEmpty()) continue;
            // The committed texts are read anew only when they change.
            RowMoment& rm = rowMoments_[i];
            if (!rm.valid || rm.date != strCWDate[i] || rm.time != strCWTime[i]) {
                rm = RowMoment{};
                rm.date = strCWDate[i];
                rm.time = strCWTime[i];
                rm.daily = !dates::isDate(rm.date);
                const QString dateText = rm.daily ? dates::formatDate(now.date()) : rm.date;
                const auto parsed = dates::parseDateTime(dateText + QLatin1Char(' ') + rm.time);
                rm.readable = parsed.has_value();
                if (parsed) {
                    rm.moment = wallClock(parsed->date(), parsed->time());
                    rm.timeOfDay = parsed->time();
                }
                rm.valid = true;
            }
            if (!rm.readable) throw RuntimeError(err::TypeMismatch, QStringLiteral("Type mismatch"));
            const QDateTime moment = rm.daily ? wallClock(now.date(), rm.timeOfDay) : rm.moment;
            const long long left = dates::secondsBetween(now, moment);
            if (left > std::numeric_limits<int32_t>::max() || left < std::numeric_limits<int32_t>::min())
                throw RuntimeError(err::Overflow, QStringLiteral("Overflow"));

            const bool onTime = left == 0;
            const bool late =
                left < 0 && left >= -engine::kLateTripSeconds && armedFrom_[i].isValid() && moment > armedFrom_[i];
            if ((onTime || late) && lastTripped_[i] != moment) {
                lastTripped_[i] = moment;
                intSoundRow = int16_t(i);
                tripped = true;
            }
            if (minimised) continue;
            lblCountDownHours[i]->setCaption(strPrintCountDownHours(
                int32_t(left), Variant(rm.daily ? QStringLiteral("zZZzz") : QStringLiteral("done"))));
            const auto colour =
                rm.daily ? engine::dailyRowColour(left, intColorPick) : engine::datedRowColour(left, intColorPick);
            if (colour && backColor(txtCWDetails[i]) != *colour) setBackColor(txtCWDetails[i], *colour);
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
