// Wall clocks set back after a row rang, on the real board: the clock shows
// moments again, and every following day's moment still rings once. A
// set-back of minutes or hours, and the hour repeated when summer time ends,
// ring no moment twice; a set-back of a day or a week rings every moment the
// clock then shows. A row edited after a set-back is a new alarm.

#include <QString>
#include <QStringList>
#include <vector>

#include "tests/support/program.h"

using namespace testing_support;

namespace {

// One case: a row committed when the clock shows `start`; the clock then
// runs, one tick a minute, up to `end`. When it shows `from` it is set back
// by hand to `to`; when it shows `editAt` (after the set-back) the row's
// texts are typed anew. Clock arguments are local "yyyy-MM-dd HH:mm".
struct Case {
    const char* name;
    const char* zone;
    const char* date;  // the row's date text, "" for a 24-hour row
    const char* time;
    const char* start;
    const char* from;  // nullptr: the clock is never set by hand
    const char* to;
    const char* end;
    std::vector<const char*> plays;  // "MM-dd HH:mm +h": the clock and its UTC offset at each play
    const char* editAt = nullptr;
    const char* editDate = nullptr;
    const char* editTime = nullptr;
};

QDateTime local(const char* text) {
    const QDateTime t = at(QString::fromLatin1(text) + QStringLiteral(":00"));
    EXPECT_TRUE(t.isValid()) << text << " names no local time";
    return t;
}

QString shown(const QDateTime& t) {
    return t.toString(QStringLiteral("MM-dd HH:mm ")) + QString::asprintf("%+d", t.offsetFromUtc() / 3600);
}

class EngineSetBackTest : public EngineTest {
protected:
    void run(const Case& c) {
        env->clock.set(local(c.start));
        commitRow(0, QString::fromLatin1(c.date), QString::fromLatin1(c.time));
        bool setBack = false, edited = false;
        const QDateTime end = local(c.end);
        while (env->clock.now() < end) {
            env->clock.set(env->clock.now().addSecs(60));
            board().tmrChimewick_Timer();
            if (c.from && !setBack && env->clock.now() == local(c.from)) {
                env->clock.jump(local(c.to));
                setBack = true;
            } else if (c.editAt && setBack && !edited && env->clock.now() == local(c.editAt)) {
                commitRow(0, QString::fromLatin1(c.editDate), QString::fromLatin1(c.editTime));
                edited = true;
            }
        }
        EXPECT_EQ(setBack, c.from != nullptr) << "the clock never showed the set-back's start";
        EXPECT_EQ(edited, c.editAt != nullptr) << "the clock never showed the edit's time";
    }
    void runTable(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            restart(c.zone);
            run(c);
            QStringList plays, wanted;
            for (const auto& e : env->sound.events)
                if (!e.beep) plays << shown(e.at);
            for (const char* p : c.plays) wanted << QString::fromLatin1(p);
            EXPECT_EQ(plays.join(QStringLiteral(", ")).toStdString(), wanted.join(QStringLiteral(", ")).toStdString());
        }
    }
};

constexpr const char* kBerlin = "Europe/Berlin";

TEST_F(EngineSetBackTest, EveryFollowingDaysMomentRingsOnceAfterTheClockIsSetBack) {
    runTable({
        {"24-hour row, set back 10 minutes",
         kBerlin,
         "",
         "09:00",
         "2012-01-05 08:00",
         "2012-01-05 09:05",
         "2012-01-05 08:55",
         "2012-01-07 10:00",
         {"01-05 09:00 +1", "01-06 09:00 +1", "01-07 09:00 +1"}},
        {"24-hour row, set back an hour",
         kBerlin,
         "",
         "09:00",
         "2012-01-05 08:00",
         "2012-01-05 09:30",
         "2012-01-05 08:30",
         "2012-01-07 10:00",
         {"01-05 09:00 +1", "01-06 09:00 +1", "01-07 09:00 +1"}},
        {"24-hour row, set back 11 hours",
         kBerlin,
         "",
         "09:00",
         "2012-01-05 08:00",
         "2012-01-05 19:55",
         "2012-01-05 08:55",
         "2012-01-07 10:00",
         {"01-05 09:00 +1", "01-06 09:00 +1", "01-07 09:00 +1"}},
        {"24-hour row, set back half a day: rings again",
         kBerlin,
         "",
         "09:00",
         "2012-01-05 08:00",
         "2012-01-05 20:55",
         "2012-01-05 08:55",
         "2012-01-07 10:00",
         {"01-05 09:00 +1", "01-05 09:00 +1", "01-06 09:00 +1", "01-07 09:00 +1"}},
        {"24-hour row, set back 13 hours",
         kBerlin,
         "",
         "09:00",
         "2012-01-05 08:00",
         "2012-01-05 21:55",
         "2012-01-05 08:55",
         "2012-01-07 10:00",
         {"01-05 09:00 +1", "01-05 09:00 +1", "01-06 09:00 +1", "01-07 09:00 +1"}},
        {"24-hour row, a day ahead, put right after its moment",
         kBerlin,
         "",
         "09:00",
         "2012-01-06 08:00",
         "2012-01-06 10:00",
         "2012-01-05 10:00",
         "2012-01-08 10:00",
         {"01-06 09:00 +1", "01-06 09:00 +1", "01-07 09:00 +1", "01-08 09:00 +1"}},
        {"24-hour row, a day ahead, put right before its moment",
         kBerlin,
         "",
         "09:00",
         "2012-01-06 08:00",
         "2012-01-06 09:05",
         "2012-01-05 08:55",
         "2012-01-07 10:00",
         {"01-06 09:00 +1", "01-05 09:00 +1", "01-06 09:00 +1", "01-07 09:00 +1"}},
        {"24-hour row, a week ahead, put right",
         kBerlin,
         "",
         "09:00",
         "2012-01-12 08:00",
         "2012-01-12 10:00",
         "2012-01-05 10:00",
         "2012-01-13 10:00",
         {"01-12 09:00 +1", "01-06 09:00 +1", "01-07 09:00 +1", "01-08 09:00 +1", "01-09 09:00 +1", "01-10 09:00 +1",
          "01-11 09:00 +1", "01-12 09:00 +1", "01-13 09:00 +1"}},
        {"24-hour row in the hour repeated when summer time ends, Europe/Berlin",
         kBerlin,
         "",
         "02:30",
         "2012-10-27 23:00",
         nullptr,
         nullptr,
         "2012-10-30 03:00",
         {"10-28 02:30 +2", "10-29 02:30 +1", "10-30 02:30 +1"}},
        {"24-hour row in the hour repeated when summer time ends, America/New_York",
         "America/New_York",
         "",
         "01:30",
         "2012-11-03 23:00",
         nullptr,
         nullptr,
         "2012-11-06 02:00",
         {"11-04 01:30 -4", "11-05 01:30 -5", "11-06 01:30 -5"}},
        {"24-hour row beside the repeated hour, America/New_York",
         "America/New_York",
         "",
         "09:00",
         "2012-11-03 08:00",
         nullptr,
         nullptr,
         "2012-11-05 10:00",
         {"11-03 09:00 -4", "11-04 09:00 -5", "11-05 09:00 -5"}},
        {"dated row, set back 10 minutes",
         kBerlin,
         "Jan 05, 2012",
         "09:00",
         "2012-01-05 08:00",
         "2012-01-05 09:05",
         "2012-01-05 08:55",
         "2012-01-07 10:00",
         {"01-05 09:00 +1"}},
        {"dated row, set back an hour",
         kBerlin,
         "Jan 05, 2012",
         "09:00",
         "2012-01-05 08:00",
         "2012-01-05 09:30",
         "2012-01-05 08:30",
         "2012-01-07 10:00",
         {"01-05 09:00 +1"}},
        {"dated row, a day ahead: rang on the wrong day, rings on its own",
         kBerlin,
         "Jan 06, 2012",
         "09:00",
         "2012-01-06 08:00",
         "2012-01-06 10:00",
         "2012-01-05 10:00",
         "2012-01-08 10:00",
         {"01-06 09:00 +1", "01-06 09:00 +1"}},
        {"dated row, a week ahead",
         kBerlin,
         "Jan 12, 2012",
         "09:00",
         "2012-01-12 08:00",
         "2012-01-12 10:00",
         "2012-01-05 10:00",
         "2012-01-13 10:00",
         {"01-12 09:00 +1", "01-12 09:00 +1"}},
    });
}

// The row's block belongs to the texts it rang for: a row whose date is
// changed after a set-back is a new alarm and rings at its moment, while
// the same texts committed again keep it silent.
TEST_F(EngineSetBackTest, ARowEditedAfterASetBackRingsAsANewAlarm) {
    runTable({
        {"24-hour row given today's date",
         kBerlin,
         "",
         "09:00",
         "2012-01-05 08:00",
         "2012-01-05 09:05",
         "2012-01-05 08:30",
         "2012-01-05 10:00",
         {"01-05 09:00 +1", "01-05 09:00 +1"},
         "2012-01-05 08:40",
         "Jan 05, 2012",
         "09:00"},
        {"dated row made a 24-hour one",
         kBerlin,
         "Jan 05, 2012",
         "09:00",
         "2012-01-05 08:00",
         "2012-01-05 09:05",
         "2012-01-05 08:30",
         "2012-01-06 10:00",
         {"01-05 09:00 +1", "01-05 09:00 +1", "01-06 09:00 +1"},
         "2012-01-05 08:40",
         "",
         "09:00"},
        {"the same texts committed again",
         kBerlin,
         "",
         "09:00",
         "2012-01-05 08:00",
         "2012-01-05 09:05",
         "2012-01-05 08:30",
         "2012-01-06 10:00",
         {"01-05 09:00 +1", "01-06 09:00 +1"},
         "2012-01-05 08:40",
         "",
         "09:00"},
    });
}

}  // namespace
