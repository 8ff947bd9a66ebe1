// The alarm engine: the clock timer's tick, once a second. Each row moment
// the clock passes trips, on time or up to five minutes late in real time;
// a clock set back shows a moment again, and it rings again only when the
// clock went back by half a day or more (engine::trippedMoment).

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
engine::ClockPoint readClock() {
    const Clock& clock = *services().clock;
    return engine::clockPoint(clock.now(), clock.elapsedMs());
}
}  // namespace

void FrmChimewick::noteCommitted(int Index) {
    commits_[Index] = {strCWDate[Index], strCWTime[Index], readClock()};
}

void FrmChimewick::emptyRowAfterError(int i) {
    txtCWDate[i]->setText(QString());
    strCWDate[i].clear();
    txtCWTime[i]->setText(QString());
    strCWTime[i].clear();
}

void FrmChimewick::tmrChimewick_Timer() {
    const bool minimised = lngWindowState == 1;
    // The clock is read once; the whole tick works from this reading.
    const engine::ClockPoint tick = readClock();
    const QDateTime& now = tick.wall;
    const QString clockText = dates::formatClock(now);
    if (!minimised) txtCurrentDateTime->setCaption(clockText);  // repaints only when it differs

    const QDateTime prev = prevTick_;
    prevTick_ = now;
    const auto unchanged = [](const RowWatch& w, int i) { return strCWDate[i] == w.date && strCWTime[i] == w.time; };

    // Gate: second 00, a request, or a new minute whose second 00 no tick saw.
    if (!booCheckAlarms) {
        const bool newMinute =
            prev.isValid() && (prev.date() != now.date() || prev.time().hour() != now.time().hour() ||
                               prev.time().minute() != now.time().minute());
        booCheckAlarms = now.time().second() == 0 || newMinute;  // the clock text's second
        if (!booCheckAlarms) {
            // No row moment lies in a minute that the last tick already saw.
            for (int i = 0; i < 13; ++i)
                if (unchanged(watch_[i], i)) watch_[i].from = tick;
            return;
        }
    }

    // A row whose committed texts changed counts the moments after its
    // commit: a moment that had passed when it was committed never trips.
    // When the writer noted no commit, the moments after this tick count.
    for (int i = 0; i < 13; ++i) {
        RowWatch& w = watch_[i];
        if (unchanged(w, i)) continue;
        w.date = strCWDate[i];
        w.time = strCWTime[i];
        const Commit& c = commits_[i];
        w.from = c.at.valid() && c.date == w.date && c.time == w.time ? c.at : tick;
        w.lastTrip = engine::Trip{};
    }

    bool tripped = false;
    QDateTime trippedFor[13];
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
                    rm.moment = engine::wallTime(parsed->date(), parsed->time());
                    rm.timeOfDay = parsed->time();
                }
                rm.valid = true;
            }
            if (!rm.readable) throw RuntimeError(err::TypeMismatch, QStringLiteral("Type mismatch"));
            const QDateTime moment = rm.daily ? engine::wallTime(now.date(), rm.timeOfDay) : rm.moment;
            const long long left = dates::secondsBetween(now, moment);
            if (left > std::numeric_limits<int32_t>::max() || left < std::numeric_limits<int32_t>::min())
                throw RuntimeError(err::Overflow, QStringLiteral("Overflow"));

            // A trip needs no tick in second 00: a moment the clock passed
            // since the row was last looked at trips if it is not too late.
            const RowWatch& w = watch_[i];
            if (const auto m = engine::trippedMoment(moment, rm.daily, w.from, tick, w.lastTrip)) {
                trippedFor[i] = *m;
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
            // booCheckAlarms stays set, and no row counts as looked at: the
            // next tick evaluates again and trips what this one could not.
            return;
        }
    }

    // Every row has now been looked at up to this tick. This is settled
    // before the trip actions yield, so a tick that runs inside them goes on
    // from here and cannot trip the same moment again.
    for (int i = 0; i < 13; ++i) {
        watch_[i].from = tick;
        if (trippedFor[i].isValid()) watch_[i].lastTrip = {trippedFor[i], tick.elapsedMs};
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
            subSoundAlarm();
        }
    } catch (const std::exception&) {
    }
}
