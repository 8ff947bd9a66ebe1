// Typing into a row and committing it, through real key clicks where the
// keyboard matters.

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "platform/controls.h"
#include "store/modvariables.h"
#include "tests/support/program.h"

using namespace testing_support;

namespace {

// Drives the row boxes of the board the way a user would and checks what a commit leaves behind.
// Text enters a box either through key clicks, which pass the typing filter and length limit, or
// through setText, which passes neither. A commit then comes from Return, from focus leaving the
// box, or from a direct call to the box's LostFocus handler. Most tests compare the box with the
// module variables strCWTime and strCWDate, which are shared state holding the committed values by
// row index.
class RowEntryTest : public ProgramTest {
protected:
    // An override replaces the base SetUp, so it has to be called here, and before startActive.
    void SetUp() override {
        ProgramTest::SetUp();
        startActive();
    }
};

TEST_F(RowEntryTest, TimeBoxKeyFilterTurnsBlankIntoColonAndDropsTheRest) {
    auto* box = board().txtCWTime[0];
    box->setFocus();
    // Character by character: 1 stays, a is dropped, 2 stays, the blank becomes the colon, the dot
    // is dropped, 3 stays, the dash is dropped, 0 stays, x is dropped.
    QTest::keyClicks(box, "1a2 .3-0x");
    EXPECT_EQ(box->text(), "12:30");
    box->clear();
    QTest::keyClicks(box, "123456");  // five characters can be typed
    EXPECT_EQ(box->text(), "12345");
    box->clear();
    // Pasted text goes through the same filter as typed keys: "ab9 1-5z" loses its letters and
    // dash, and its blank turns into the colon.
    QApplication::clipboard()->setText("ab9 1-5z");
    box->paste();
    EXPECT_EQ(box->text(), "9:15");
}

TEST_F(RowEntryTest, EnterCommitsWithoutMovingTheFocus) {
    auto* box = board().txtCWTime[2];
    box->setFocus();
    QTest::keyClicks(box, "7 5");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->text(), "");  // four characters: emptied
    QTest::keyClicks(box, "07 05");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->text(), "07:05");
    EXPECT_EQ(strCWTime[2], "07:05");
    EXPECT_TRUE(booCheckAlarms);
    EXPECT_TRUE(box->hasFocus());
}

// A committed time is five characters after trimming. An hour above 23 becomes 00 and a minute
// above 59 becomes 00, each on its own, so "23:75" keeps its hour. "24630" passes without a colon,
// while "12300", with both parts in range, is emptied.
TEST_F(RowEntryTest, TimeCommitRules) {
    const std::pair<const char*, const char*> cases[] = {
        {"24:30", "00:30"}, {"23:75", "23:00"}, {"99:99", "00:00"}, {"24630", "00:30"}, {"07:05", "07:05"},
        {"00:00", "00:00"}, {"7:30", ""},       {"1230", ""},       {"", ""},           {" 12:30 ", "12:30"},
        {"12300", ""},      {"ab:cd", ""},      {"12:60", "12:00"},
    };
    for (const auto& [typed, committed] : cases) {
        SCOPED_TRACE(typed);
        // setText skips the key filter, so texts that could not be typed, such as "ab:cd", still
        // reach the commit.
        board().txtCWTime[1]->setText(typed);
        board().txtCWTime_LostFocus(1);
        EXPECT_EQ(board().txtCWTime[1]->text(), committed);
        EXPECT_EQ(strCWTime[1], committed);
    }
    // A rejected time is emptied silently, with no message box.
    EXPECT_TRUE(env->dialogs.shown.empty());
}

// Several spellings end in one stored form, "Jan 05, 2012". An impossible day is emptied rather
// than rolled into March, and a time alone does not count as a date.
TEST_F(RowEntryTest, DateCommitRules) {
    const std::pair<const char*, const char*> cases[] = {
        {"jan 5 2012", "Jan 05, 2012"},
        {"1/5/2012", "Jan 05, 2012"},
        {"2012-01-05", "Jan 05, 2012"},
        {"5 Jan 2012", "Jan 05, 2012"},
        {"  Jan 05, 2012 ", "Jan 05, 2012"},
        {"Feb 30, 2012", ""},
        {"9:00", ""},
        {"next tuesday", ""},
        {"", ""},
    };
    for (const auto& [typed, committed] : cases) {
        SCOPED_TRACE(typed);
        board().txtCWDate[1]->setText(typed);
        board().txtCWDate_LostFocus(1);
        EXPECT_EQ(board().txtCWDate[1]->text(), committed);
        EXPECT_EQ(strCWDate[1], committed);
    }
}

// The marker shows only for a row with a time but no date, so clearing the date reveals it and a
// new date hides it again.
TEST_F(RowEntryTest, TwentyFourHourMarkerFollowsDateAndTime) {
    auto& b = board();
    commitRow(0, "Jan 05, 2012", "09:00");
    EXPECT_TRUE(b.lbl24[0]->isHidden());
    b.txtCWDate[0]->setText("");
    b.txtCWDate_LostFocus(0);
    EXPECT_FALSE(b.lbl24[0]->isHidden());
    b.txtCWDate[0]->setText("Jan 06, 2012");
    b.txtCWDate_LostFocus(0);
    EXPECT_TRUE(b.lbl24[0]->isHidden());
    commitRow(1, "", "");
    EXPECT_TRUE(b.lbl24[1]->isHidden());  // never for a row without a time
}

TEST_F(RowEntryTest, UnchangedCommitStillRecommitsAndResetsTheColour) {
    auto& b = board();
    commitRow(0, "Jan 05, 2012", "09:00");
    platform::setBackColor(b.txtCWDetails[0], 0xFF);
    booCheckAlarms = false;
    // Wiping the stored value while the box keeps its text proves that the commit writes again
    // instead of skipping unchanged text.
    strCWTime[0].clear();
    b.txtCWTime_LostFocus(0);
    EXPECT_EQ(strCWTime[0], "09:00");
    EXPECT_TRUE(booCheckAlarms);
    EXPECT_EQ(platform::backColor(b.txtCWDetails[0]), 0xFFFFFF);
}

TEST_F(RowEntryTest, EditsMarkTheRowAndCommitsClearTheCountdown) {
    auto& b = board();
    commitRow(0, "Jan 05, 2012", "09:00");
    tickAt("2012-01-05 08:00:00");
    // One hour lies between the 08:00 tick and the 09:00 alarm.
    ASSERT_EQ(b.lblCountDownHours[0]->caption(), "0d 1h 0m 0s ");
    booDataChanged = false;
    // The edit alone sets the flag and blanks the countdown; no LostFocus call is involved.
    b.txtCWDate[0]->setText("Jan 06, 2012");
    EXPECT_TRUE(booDataChanged);
    EXPECT_EQ(b.lblCountDownHours[0]->caption(), "");
    booDataChanged = false;
    b.txtCWDetails[0]->setText("x");
    EXPECT_TRUE(booDataChanged);
}

TEST_F(RowEntryTest, DescriptionLeaveResetsColourOnlyForAnEmptyRow) {
    auto& b = board();
    // Text in the date box is enough to make the row count as not empty, even when it is no valid
    // date.
    b.txtCWDate[0]->setText("x");
    platform::setBackColor(b.txtCWDetails[0], 0xFF);
    b.txtCWDetails_LostFocus(0);
    EXPECT_EQ(platform::backColor(b.txtCWDetails[0]), 0xFF);
    b.txtCWDate[0]->setText("");
    b.txtCWDetails_LostFocus(0);
    EXPECT_EQ(platform::backColor(b.txtCWDetails[0]), 0xFFFFFF);
}

TEST_F(RowEntryTest, FocusMovingToAnotherRowCommitsButAMessageBoxDoesNot) {
    auto& b = board();
    b.txtCWTime[3]->setFocus();
    QTest::keyClicks(b.txtCWTime[3], "10 15");
    b.txtCWDetails[3]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(strCWTime[3], "10:15");

    b.txtCWTime[4]->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(b.txtCWTime[4], "11 30");
    // Another window taking the focus (a message box) is no commit.
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    // sendEvent delivers at once and does not take ownership, so an event on the stack is fine.
    QApplication::sendEvent(b.txtCWTime[4], &out);
    EXPECT_EQ(strCWTime[4], "");
}

TEST_F(RowEntryTest, CodeSetTextStandsAsSetAndTypingNeverGrowsABoxPastItsLimit) {
    auto& b = board();
    struct Case {
        platform::TextBox* box;
        QString set;    // written by code
        QString typed;  // then typed at the end
        QString after;
    };
    const QString sixty(60, QLatin1Char('d'));
    const Case cases[] = {
        {b.txtCWTime[0], "12 30", "", "12 30"},       // no filter on code-set text
        {b.txtCWTime[1], "1234567", "8", "1234567"},  // longer than the limit: typing adds nothing
        {b.txtCWTime[2], "12", "a 3", "12:3"},        // typing is filtered and limited
        {b.txtCWDetails[0], sixty, "abc", sixty},     // a stored 60-character text stays, no growth
        {b.txtCWDetails[1], "x", QString(60, 'e'), "x" + QString(49, 'e')},
        {b.txtCWDate[0], "Jan 05, 2012", "x", "Jan 05, 2012"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set.toStdString() + " + " + c.typed.toStdString());
        c.box->setText(c.set);
        EXPECT_EQ(c.box->text(), c.set);
        c.box->setFocus();
        // Puts the cursor at the end with nothing selected, so the keys append instead of
        // replacing the text.
        c.box->end(false);
        QTest::keyClicks(c.box, c.typed);
        EXPECT_EQ(c.box->text(), c.after);
    }
}

// The edited box is in row 3 and the row buttons are in row 5, so the commit must come from the
// focus leaving the box, before the click handler runs.
TEST_F(RowEntryTest, AButtonPressedWithTheMouseCommitsTheBoxBeingEditedFirst) {
    auto& b = board();
    std::vector<std::pair<const char*, platform::Button*>> buttons = {
        {"cmdSetDateTime", b.cmdSetDateTime[5]},
        {"cmdSoundRow", b.cmdSoundRow[5]},
        {"cmdOpenURL", b.cmdOpenURL[5]},
        {"cmdEditURL", b.cmdEditURL[5]},
        {"cmdClearRow", b.cmdClearRow[5]},
        {"cmdClearForm", b.cmdClearForm},
        {"cmdLoad", b.cmdLoad},
        {"cmdSave", b.cmdSave},
    };
    for (auto& [name, button] : buttons) {
        SCOPED_TRACE(name);
        // Tells a button that never fired apart from one that fired before the commit, which would
        // leave an empty string.
        QString seenAtClick = QStringLiteral("(no click)");
        const auto saved = button->onClick;
        // The probe stands in for the real handler, so nothing is loaded, saved or cleared. It
        // captures seenAtClick by reference, so the saved handler must be back before this pass of
        // the loop ends.
        button->onClick = [&] { seenAtClick = strCWTime[3]; };
        // Empties the stored time again, since the previous button's pass left "10:15" there.
        b.txtCWTime[3]->setText("");
        b.txtCWTime_LostFocus(3);
        b.txtCWTime[3]->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(b.txtCWTime[3], "10 15");
        // Typing alone must not commit, or the check after the click would prove nothing.
        ASSERT_EQ(strCWTime[3], "");
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(seenAtClick, "10:15");
        button->onClick = saved;
    }
}

TEST_F(RowEntryTest, StoredTextsAreNeverCutByTheTypingLimit) {
    const QString longText(80, QLatin1Char('d'));
    board().txtCWDetails[0]->setText(longText);
    EXPECT_EQ(board().txtCWDetails[0]->text(), longText);
    board().txtCWDetails[1]->setFocus();
    QTest::keyClicks(board().txtCWDetails[1], QString(60, QLatin1Char('e')));
    EXPECT_EQ(board().txtCWDetails[1]->text().size(), 50);
}

}  // namespace
