// The time row on the real board: fills from the fake clock at fixed
// moments through the set buttons and the date and time double-clicks, and
// the offset boxes' own handlers through real keys and clicks.

#include <QTest>
#include <cstdlib>
#include <ctime>

#include "board/timerowcalc.h"
#include "platform/controls.h"
#include "store/modvariables.h"
#include "tests/support/program.h"

using namespace testing_support;
using platform::backColor;

namespace {

// Local time with daylight saving: the fills are wall-clock arithmetic.
const bool kZone = [] {
    // Runs as a static initialiser, so the zone is set before the first test works with local
    // times. The 1 replaces a TZ value inherited from the environment, and tzset makes the C
    // library read the new one.
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    return true;
}();

// Gives each test the running program with the time row switched on, since several tests focus,
// type into and click its boxes.
class TimeRowTest : public ProgramTest {
protected:
    void SetUp() override {
        // A constant with a run-time initialiser starts out as false, so this fails if the zone
        // has not been set yet.
        ASSERT_TRUE(kZone);
        ProgramTest::SetUp();
        startActive();
        board().chkTimeRow->setValue(1);
    }
    // Writes the texts without moving the focus, so the rewriting that happens on leaving a box
    // does not step in. That is how "x" and "1.4" reach the calculation unchanged.
    void offsets(const QString& d, const QString& h, const QString& m) {
        board().txtJumpDay->setText(d);
        board().txtJumpHour->setText(h);
        board().txtJumpMinutes->setText(m);
    }
    // The flags are cleared after the commit, so a flag found set later comes from the fill and
    // not from emptying the row.
    void emptyRow(int i) {
        commitRow(i, "", "");
        booDataChanged = false;
        booCheckAlarms = false;
    }
};

// The offsets are strings because they go into text boxes, where an entry need not be a number.
struct FillCase {
    const char* now;
    const char *day, *hour, *minute;
    const char *date, *time;
};

TEST_F(TimeRowTest, SetButtonFillsDateAndTimeFromOneMomentPlusTheOffsets) {
    // Minutes carry into hours and hours into days: 125 minutes from 07:00 give 09:05. With 999
    // days and 30 hours, the hours add one day and six hours, so the date moves 1000 days to Oct
    // 01, 2014 and the time is 13:00. Backwards, 999 minutes are 16h 39m, so 07:00 becomes 14:21
    // the day before, and with -99 days the date moves back 100 days. In the clock-change row,
    // counting five elapsed hours would end at 05:30 instead of 04:30.
    const FillCase cases[] = {
        {"2012-01-05 07:00:42", "0", "0", "0", "Jan 05, 2012", "07:00"},
        {"2012-01-05 23:50:00", "0", "0", "15", "Jan 06, 2012", "00:05"},
        {"2012-01-05 07:00:00", "0", "0", "125", "Jan 05, 2012", "09:05"},
        {"2012-01-05 07:00:00", "0", "30", "0", "Jan 06, 2012", "13:00"},
        {"2012-01-05 07:00:00", "999", "30", "0", "Oct 01, 2014", "13:00"},
        {"2012-01-31 23:30:00", "0", "0", "45", "Feb 01, 2012", "00:15"},
        {"2012-02-28 22:00:00", "0", "3", "0", "Feb 29, 2012", "01:00"},
        {"2013-02-28 23:00:00", "0", "1", "0", "Mar 01, 2013", "00:00"},
        {"2012-12-31 23:59:00", "0", "0", "1", "Jan 01, 2013", "00:00"},
        // Negative offsets borrow from the unit above.
        {"2012-01-05 02:00:00", "0", "-5", "0", "Jan 04, 2012", "21:00"},
        {"2012-03-01 00:00:00", "0", "0", "-1", "Feb 29, 2012", "23:59"},
        {"2012-02-29 00:10:00", "0", "0", "-15", "Feb 28, 2012", "23:55"},
        {"2013-01-01 00:30:00", "0", "-1", "0", "Dec 31, 2012", "23:30"},
        {"2012-01-05 07:00:00", "-99", "0", "-999", "Sep 27, 2011", "14:21"},
        {"2012-01-05 07:00:00", "-1", "25", "0", "Jan 05, 2012", "08:00"},
        // Across the night the clocks go forward: the wall clock moves 5 hours.
        {"2012-03-24 23:30:00", "0", "5", "0", "Mar 25, 2012", "04:30"},
        // Not a number counts as 0.
        {"2012-01-05 07:00:00", "x", "", "1.4", "Jan 05, 2012", "07:01"},
    };
    auto& b = board();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.now) + " +" + c.day + "d " + c.hour + "h " + c.minute + "m");
        // Without this, texts left by the previous case could satisfy the checks below.
        emptyRow(4);
        env->clock.set(at(c.now));
        offsets(c.day, c.hour, c.minute);
        // Calling the handler directly leaves the focus alone; a real click would move it to the
        // button.
        b.cmdSetDateTime_Click(4);
        EXPECT_EQ(b.txtCWDate[4]->text(), c.date);
        EXPECT_EQ(b.txtCWTime[4]->text(), c.time);
        EXPECT_EQ(strCWDate[4], c.date);
        EXPECT_EQ(strCWTime[4], c.time);
        EXPECT_TRUE(b.lbl24[4]->isHidden());
        EXPECT_TRUE(booDataChanged);
        EXPECT_TRUE(booCheckAlarms);

        // The date and time double-clicks on empty boxes fill the same halves.
        emptyRow(5);
        // The date half still takes the carry from hours and minutes: at 23:50 with 15 minutes it
        // is Jan 06, although no time is written to this row.
        b.txtCWDate_DblClick(5);
        EXPECT_EQ(strCWDate[5], c.date);
        EXPECT_EQ(b.txtCWTime[5]->text(), "");
        emptyRow(6);
        b.txtCWTime_DblClick(6);
        EXPECT_EQ(strCWTime[6], c.time);
        EXPECT_EQ(b.txtCWDate[6]->text(), "");
        EXPECT_FALSE(b.lbl24[6]->isHidden());  // a time alone rings every day
    }
    EXPECT_TRUE(env->dialogs.shown.empty());
}

// A clock that moves on one second at every reading.
class SteppingClock : public platform::Clock {
public:
    // Holds a reference to the base clock, which must outlive this object. The first reading
    // returns from itself, the next one a second later.
    explicit SteppingClock(FakeClock& base, const QDateTime& from) : base_(base), next_(from) {}
    QDateTime now() const override {
        ++reads;
        const QDateTime t = next_;
        next_ = next_.addSecs(1);
        return t;
    }
    // Only the calendar time steps; elapsed time and timers stay with the fake clock.
    qint64 elapsedMs() const override { return base_.elapsedMs(); }
    std::unique_ptr<platform::TimerBackend> makeTimer(std::function<void()> fire) override {
        return base_.makeTimer(std::move(fire));
    }
    mutable int reads = 0;

private:
    FakeClock& base_;
    mutable QDateTime next_;
};

TEST_F(TimeRowTest, AFillReadsTheClockOnceSoMidnightCannotSplitIt) {
    SteppingClock clock(env->clock, at("2012-01-05 23:59:59"));
    // The services keep a plain pointer to this local object, so the usual clock has to be put
    // back before the test ends.
    platform::services().clock = &clock;
    board().cmdSetDateTime_Click(0);
    platform::services().clock = &env->clock;
    // Date, hour and minute all come from the first reading (the commits
    // read the clock again for their own bookkeeping).
    EXPECT_GE(clock.reads, 1);
    // A second reading would already be Jan 06, 00:00:00. Taking the date from the first and the
    // time from the second would give Jan 05 with 00:00, almost a full day too early.
    EXPECT_EQ(strCWDate[0], "Jan 05, 2012");
    EXPECT_EQ(strCWTime[0], "23:59");
}

TEST_F(TimeRowTest, DoubleClickOnAFilledBoxEmptiesItAndItsCommittedText) {
    auto& b = board();
    commitRow(2, "Jan 05, 2012", "09:00");
    tickAt("2012-01-05 08:00:00");
    // Shows that there is a countdown to clear; otherwise the empty caption checked below would
    // prove nothing.
    ASSERT_FALSE(b.lblCountDownHours[2]->caption().isEmpty());

    // Committing the row may have set these, so they are reset just before the double-click under
    // test.
    booDataChanged = false;
    booCheckAlarms = false;
    QTest::mouseDClick(b.txtCWDate[2], Qt::LeftButton);
    EXPECT_EQ(b.txtCWDate[2]->text(), "");
    EXPECT_EQ(strCWDate[2], "");
    // A double-click empties its own half only; the other committed text stays.
    EXPECT_EQ(strCWTime[2], "09:00");
    EXPECT_EQ(b.lblCountDownHours[2]->caption(), "");
    EXPECT_TRUE(booDataChanged);
    EXPECT_TRUE(booCheckAlarms);
    b.txtCWDate_LostFocus(2);  // leaving the date box: a time alone is a 24-hour row
    EXPECT_FALSE(b.lbl24[2]->isHidden());

    tickAt("2012-01-05 08:00:00");
    booCheckAlarms = false;
    QTest::mouseDClick(b.txtCWTime[2], Qt::LeftButton);
    EXPECT_EQ(b.txtCWTime[2]->text(), "");
    EXPECT_EQ(strCWTime[2], "");
    EXPECT_EQ(b.lblCountDownHours[2]->caption(), "");
    EXPECT_TRUE(booCheckAlarms);

    // Both boxes empty again: a double-click fills each from now.
    env->clock.set(at("2012-01-05 08:20:00"));
    QTest::mouseDClick(b.txtCWTime[2], Qt::LeftButton);
    QTest::mouseDClick(b.txtCWDate[2], Qt::LeftButton);
    EXPECT_EQ(strCWDate[2], "Jan 05, 2012");
    EXPECT_EQ(strCWTime[2], "08:20");
    EXPECT_TRUE(b.lbl24[2]->isHidden());

    // Blanks are text: the box is emptied, not filled.
    b.txtCWDate[2]->setText("   ");
    QTest::mouseDClick(b.txtCWDate[2], Qt::LeftButton);
    EXPECT_EQ(b.txtCWDate[2]->text(), "");
    EXPECT_EQ(strCWDate[2], "");
}

TEST_F(TimeRowTest, TimeDoubleClickNeverUsesTheDays) {
    auto& b = board();
    commitRow(1, "Feb 02, 2012", "");
    env->clock.set(at("2012-01-05 23:00:00"));
    // 23:00 plus two hours passes midnight, but the committed date takes neither that carry nor
    // the 7 days.
    offsets("7", "2", "0");
    b.txtCWTime_DblClick(1);
    EXPECT_EQ(strCWTime[1], "01:00");
    EXPECT_EQ(strCWDate[1], "Feb 02, 2012");
}

TEST_F(TimeRowTest, ADateBeyondTheCalendarIsReportedAndWritesNothing) {
    auto& b = board();
    commitRow(3, "Jan 05, 2012", "09:00");
    // Roughly 27,000 years ahead, which no date box can show.
    offsets("9999999", "0", "0");
    b.cmdSetDateTime_Click(3);
    ASSERT_EQ(env->dialogs.shown.size(), 1u);
    const auto& box = env->dialogs.shown[0].box;
    EXPECT_EQ(box.text, "subCalculateDayHourMins\n6\nOverflow");
    EXPECT_EQ(box.title, "");
    EXPECT_EQ(box.buttons, platform::Buttons::Ok);
    // The row is not half written: although the time could be worked out, the failed date keeps
    // both old texts in place.
    EXPECT_EQ(strCWDate[3], "Jan 05, 2012");
    EXPECT_EQ(strCWTime[3], "09:00");
    // The time alone still fills.
    commitRow(3, "Jan 05, 2012", "");
    // The same day offset is still in its box, yet this fill raises no second message, because a
    // time does not depend on the date being valid.
    b.txtCWTime_DblClick(3);
    EXPECT_EQ(strCWTime[3], "07:00");
    EXPECT_EQ(env->dialogs.shown.size(), 1u);
}

TEST_F(TimeRowTest, OffsetBoxesThroughTheKeyboard) {
    // left is the text after the focus has gone elsewhere, when the box turns its entry into a
    // whole number.
    struct Case {
        const char* start;
        const char* typed;
        const char* shownWhileTyping;
        const char* left;
    };
    // Empty or non-numeric entries become 0, blanks around a number go, and 1.6 is rounded to 2.
    // Only a lone 0 is cleared on entry, so typing 2 after a 4 gives 42.
    const Case cases[] = {
        {"0", "", "", "0"},     {"0", "-5", "-5", "-5"}, {"0", "12", "12", "12"},  {"0", "ab", "ab", "0"},
        {"0", " 7", " 7", "7"}, {"4", "2", "42", "42"},  {"0", "1.6", "1.6", "2"},
    };
    auto& b = board();
    for (platform::TextBox* box : {b.txtJumpDay, b.txtJumpHour, b.txtJumpMinutes}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(box->toolTip().toStdString() + " / " + c.start + " / " + c.typed);
            box->setText(c.start);
            // The focus has to be elsewhere first: setFocus on a box that already has it sends no
            // focus event, and the handler under test would not run.
            b.cmdLoad->setFocus(Qt::TabFocusReason);
            box->setFocus(Qt::TabFocusReason);
            EXPECT_EQ(box->text(), QString(c.start) == "0" ? "" : c.start);  // a lone 0 makes way for typing
            // Puts the cursor at the end with nothing selected, so typed characters are added to
            // the text instead of replacing it.
            box->end(false);
            QTest::keyClicks(box, c.typed);
            EXPECT_EQ(box->text(), c.shownWhileTyping);
            b.cmdLoad->setFocus(Qt::TabFocusReason);
            EXPECT_EQ(box->text(), c.left);
        }
    }
}

TEST_F(TimeRowTest, AnyKeyMarksAnOffsetOrangeUntilItIsReset) {
    auto& b = board();
    // Shift and Left change no text, so the mark must come from the key press itself and not from
    // a change of content.
    for (Qt::Key key : {Qt::Key_Shift, Qt::Key_Left, Qt::Key_5}) {
        SCOPED_TRACE(int(key));
        // Brings the box back to white before each key; otherwise the mark left by the previous
        // key would pass the check.
        b.txtJumpMinutes_DblClick();
        ASSERT_EQ(backColor(b.txtJumpMinutes), 0xFFFFFF);
        b.txtJumpMinutes->setFocus(Qt::TabFocusReason);
        QTest::keyClick(b.txtJumpMinutes, key);
        EXPECT_EQ(backColor(b.txtJumpMinutes), 0x80FF);
        b.cmdLoad->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(backColor(b.txtJumpMinutes), 0x80FF);  // leaving keeps the mark
    }
    QTest::mouseDClick(b.txtJumpMinutes, Qt::LeftButton);
    EXPECT_EQ(b.txtJumpMinutes->text(), "0");
    EXPECT_EQ(backColor(b.txtJumpMinutes), 0xFFFFFF);
}

TEST_F(TimeRowTest, TypingAnHourAndPressingTheSetButtonFillsTheRow) {
    auto& b = board();
    env->clock.set(at("2012-01-05 10:42:17"));
    b.txtJumpHour->setFocus(Qt::TabFocusReason);
    // The 0 in the box has been cleared on entry, so the hour becomes 1.
    QTest::keyClicks(b.txtJumpHour, "1");
    // The button takes the focus first, so the hour box writes its offset back.
    QTest::mouseClick(b.cmdSetDateTime[7], Qt::LeftButton);
    EXPECT_EQ(b.txtJumpHour->text(), "1");
    EXPECT_EQ(b.txtCWDate[7]->text(), "Jan 05, 2012");
    EXPECT_EQ(b.txtCWTime[7]->text(), "11:42");
    // The filled time has no seconds, so the row is due at 11:42:00. One second after the fill, 59
    // minutes and 42 seconds remain.
    tickAt("2012-01-05 10:42:18");
    EXPECT_EQ(b.lblCountDownHours[7]->caption(), "0d 0h 59m 42s ");
}

TEST(TimeRowCalc, ExtremeOffsetsNeverOverflowTheArithmetic) {
    const QDateTime now = at("2012-01-05 07:00:00");
    // Both values are the largest 32-bit number. The hours alone come to about 129 thousand
    // million minutes, so the sum needs 64-bit arithmetic. The time of day wraps within a day and
    // stays valid, while the date falls out of range.
    const auto big = timerow::fillFrom(now, 0, 2147483647LL, 2147483647LL);
    EXPECT_TRUE(big.time.isValid());
    EXPECT_FALSE(big.date.isValid());
    const auto small = timerow::fillFrom(now, 0, 0, -2147483648LL);
    EXPECT_TRUE(small.time.isValid());
    EXPECT_FALSE(small.date.isValid());
    // About 1,999 years back, near the year 13. QDate itself can hold that, so the invalid date
    // comes from the limit inside fillFrom.
    EXPECT_EQ(timerow::fillFrom(now, -730000, 0, 0).date.isValid(), false);  // before the year 100
}

}  // namespace
