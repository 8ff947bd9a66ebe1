// Clearing the board and a row on the real board: the questions and their
// answers, what an emptied row holds, when the board counts as changed, and
// that the database keeps the rows until the next save.

#include <QTest>

#include "platform/controls.h"
#include "platform/database.h"
#include "store/modvariables.h"
#include "tests/support/program.h"

using namespace testing_support;
using platform::Answer;
using platform::backColor;
using platform::toolTipText;

namespace {

// Clears single rows and the whole board on a running program and checks what is left in the
// controls, in the module variables and in the database file. Tests mostly fill rows with fillRow,
// tick or untick the menu item that limits questions, run the clear, and judge the row with
// rowEmpty. booDataChanged is shared with the program, so it has to be put back to false after
// filling and before the clear whose effect is measured. Scripted answers likewise have to be in
// place before the click that may ask for them.
class ClearingTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        startActive();
    }
    // A row with every element filled, as a load leaves it.
    void fillRow(int i) {
        auto& b = board();
        // The date and time go in through commitRow because a row also has committed texts in
        // strCWDate and strCWTime, which the checks read besides the boxes.
        commitRow(i, "Jan 05, 2012", "09:00");
        b.txtCWDetails[i]->setText(QStringLiteral("row %1").arg(i));
        b.txtURL[i]->setText("https://example.org/" + QString::number(i));
        b.lblUrlToolTip[i]->setCaption("*");
        platform::setToolTipText(b.lblUrlToolTip[i], b.txtURL[i]->text());
        b.txtWAVEFileNamePath[i]->setText("/sounds/bell.wav");
        platform::setBackColor(b.txtCWDetails[i], 0xFF);
    }
    // A row counts as empty when its five boxes and both committed texts are empty, so a time left
    // behind in strCWTime alone makes this false. Colour, tooltip and countdown are not looked at
    // here; the scheme test checks those.
    bool rowEmpty(int i) {
        auto& b = board();
        return b.txtCWDate[i]->text().isEmpty() && b.txtCWTime[i]->text().isEmpty() &&
               b.txtCWDetails[i]->text().isEmpty() && b.txtURL[i]->text().isEmpty() &&
               b.txtWAVEFileNamePath[i]->text().isEmpty() && strCWDate[i].isEmpty() && strCWTime[i].isEmpty();
    }
    void limitQuestions(bool on) { frame().mnuDonotAskAnyMoreQuestions->setChecked(on); }
};

TEST_F(ClearingTest, QuestionsAndAnswers) {
    struct Case {
        bool wholeBoard;
        bool limited;
        Answer answer;
        bool asked, cleared;
    };
    // Read {true, false, No, true, false} as: whole board, questions on, answer No, so one box
    // appears and both rows stay. In the two limited cases the scripted answer is No and the clear
    // still goes ahead, which proves that nobody was asked.
    const Case cases[] = {
        {false, false, Answer::Yes, true, true}, {false, false, Answer::No, true, false},
        {false, true, Answer::No, false, true},  {true, false, Answer::Yes, true, true},
        {true, false, Answer::No, true, false},  {true, true, Answer::No, false, true},
    };
    auto& b = board();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.wholeBoard) + std::to_string(c.limited) + std::to_string(int(c.answer)));
        fillRow(2);
        fillRow(12);  // the last row
        // Filling the rows can raise the flag by itself, so it is lowered here and a true value
        // below speaks for the clear.
        booDataChanged = false;
        limitQuestions(c.limited);
        env->dialogs.shown.clear();
        // The list is replaced, not appended to, because a limited case shows no box and could
        // leave its answer behind for the next case.
        env->dialogs.answers = {c.answer};
        if (c.wholeBoard)
            QTest::mouseClick(b.cmdClearForm, Qt::LeftButton);
        else
            QTest::mouseClick(b.cmdClearRow[2], Qt::LeftButton);
        // This has to be an ASSERT: the block below reads shown[0], which does not exist if the
        // expected box never came.
        ASSERT_EQ(env->dialogs.shown.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            const auto& box = env->dialogs.shown[0].box;
            EXPECT_EQ(box.text, c.wholeBoard ? "You will lose any of your current work, are you sure?"
                                             : "You will lose any changes you made to this row, are you sure?");
            EXPECT_EQ(box.title, c.wholeBoard ? "CLEAR THE FORM: ARE YOU SURE?" : "CLEAR THE ROW: ARE YOU SURE?");
            EXPECT_EQ(box.buttons, platform::Buttons::YesNo);
            EXPECT_EQ(box.icon, platform::Icon::None);
        }
        EXPECT_EQ(rowEmpty(2), c.cleared);
        // Row 12 tells the two buttons apart. After Yes to the row question row 2 is empty and row
        // 12 still full; after Yes to the form question both are empty.
        EXPECT_EQ(rowEmpty(12), c.cleared && c.wholeBoard);
        EXPECT_EQ(booDataChanged, c.cleared);
        // rowEmpty is already false when one field survives, so after a No the committed time and
        // the URL are compared by value.
        if (!c.cleared) {
            EXPECT_EQ(strCWTime[2], "09:00");
            EXPECT_EQ(b.txtURL[2]->text(), "https://example.org/2");
        }
    }
}

TEST_F(ClearingTest, AnEmptiedRowHoldsNothingAndTakesTheSchemeBackground) {
    struct Case {
        int scheme;
        long background;
    };
    lngCustomColours02 = 0x123456;
    // Scheme 2 takes its background from lngCustomColours02, set just above to a value no other
    // case uses. Scheme 7 is unknown, so the expected 0xFF is simply the colour painted on the row
    // before the clear.
    const Case cases[] = {{0, 0xFFFFFF}, {1, 0x4000}, {2, 0x123456}, {7, 0xFF}};
    auto& b = board();
    limitQuestions(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scheme);
        fillRow(4);
        // One hour before the alarm the tick fills the countdown labels. Without it the empty
        // caption expected after the clear would prove nothing, which is why the caption is
        // asserted first.
        tickAt("2012-01-05 08:00:00");
        b.lbl24[4]->show();
        ASSERT_FALSE(b.lblCountDownHours[4]->caption().isEmpty());
        // Painted again after the tick, so that the starting colour does not depend on what the
        // tick did to the row.
        platform::setBackColor(b.txtCWDetails[4], 0xFF);
        intColorPick = int16_t(c.scheme);
        b.cmdClearRow_Click(4);
        EXPECT_TRUE(rowEmpty(4));
        EXPECT_EQ(b.lblUrlToolTip[4]->caption(), "?");
        EXPECT_EQ(toolTipText(b.lblUrlToolTip[4]), "Reveals the URL description.");
        // isHidden reports the label's own hidden state, whereas isVisible would also be false
        // whenever a parent window is not showing.
        EXPECT_TRUE(b.lbl24[4]->isHidden());
        EXPECT_EQ(b.lblCountDownHours[4]->caption(), "");
        EXPECT_EQ(backColor(b.txtCWDetails[4]), c.background);  // an unknown scheme keeps the colour
    }
}

TEST_F(ClearingTest, TheBoardCountsAsChangedWheneverAClearEmptiesWhatTheSaveStores) {
    struct Case {
        const char* holds;
        const char *date, *time, *details, *url, *wav;
        bool changed;
    };
    // Each case after the first fills a single field, so each of the five is shown to be enough on
    // its own to mark the board as changed.
    const Case cases[] = {
        {"nothing", "", "", "", "", "", false},
        {"a date", "Jan 05, 2012", "", "", "", "", true},
        {"a time", "", "09:00", "", "", "", true},
        {"a description", "", "", "tea", "", "", true},
        {"only a URL", "", "", "", "https://example.org", "", true},
        {"only a sound path", "", "", "", "", "/sounds/bell.wav", true},
    };
    auto& b = board();
    limitQuestions(true);
    b.cmdClearForm_Click();  // drops what the design left in the hidden boxes
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holds);
        b.txtCWDate[6]->setText(c.date);
        b.txtCWTime[6]->setText(c.time);
        b.txtCWDetails[6]->setText(c.details);
        b.txtURL[6]->setText(c.url);
        b.txtWAVEFileNamePath[6]->setText(c.wav);
        booDataChanged = false;
        b.cmdClearRow_Click(6);
        EXPECT_EQ(booDataChanged, c.changed);
        // Still true from the row clear in the five cases that hold something, so it must be
        // lowered before the second clear can be judged.
        booDataChanged = false;
        b.cmdClearForm_Click();  // an already empty board stays unchanged
        EXPECT_FALSE(booDataChanged);
    }
}

TEST_F(ClearingTest, ClearingTouchesOnlyTheBoardUntilTheNextSave) {
    auto& b = board();
    fillRow(0);
    b.cmdSave_Click();
    limitQuestions(true);
    // Lowered by hand so that a clear which switched the alarm check back on would be noticed.
    booCheckAlarms = false;
    b.cmdClearForm_Click();
    ASSERT_TRUE(rowEmpty(0));
    EXPECT_FALSE(booCheckAlarms);  // the emptied rows carry no committed texts
    {
        // Reads the file itself and not the board. The block also ends the recordset before the
        // load below uses the same file, and the order by id puts row 0 first.
        auto rs = platform::Database::open(env->dbPath())
                      ->openRecordset("SELECT strchimewick, strURL FROM tblchimewick ORDER BY lngchimewickid;",
                                      platform::RecordsetKind::Snapshot);
        ASSERT_FALSE(rs->eof());
        EXPECT_EQ(rs->field("strchimewick").text(), "row 0");
        EXPECT_EQ(rs->field("strURL").text(), "https://example.org/0");
    }
    b.cmdLoad_Click();  // limited: no question, the stored rows come back
    EXPECT_EQ(b.txtCWDetails[0]->text(), "row 0");
    EXPECT_EQ(strCWTime[0], "09:00");
    EXPECT_EQ(b.lblUrlToolTip[0]->caption(), "*");
    EXPECT_TRUE(env->dialogs.shown.empty());
}

TEST_F(ClearingTest, ClearingTheSoundingRowLeavesTheRepetitionRunning) {
    auto& b = board();
    env->writeFile("bell.wav", QByteArray("RIFF"));
    b.txtSoundOffTimes->setText("3");
    commitRow(0, "Jan 05, 2012", "09:00");
    b.txtWAVEFileNamePath[0]->setText(env->folder() + "/bell.wav");
    tickAt("2012-01-05 08:59:59");
    env->sound.events.clear();
    // Moves the clock from 08:59:59 to 09:00:00, the moment the alarm is due; the events were
    // emptied just before, so exactly one play is expected.
    env->clock.advance(1000);
    ASSERT_EQ(env->sound.plays(), 1);
    ASSERT_TRUE(b.tmrAlarmSound->enabled());
    limitQuestions(true);
    b.cmdClearRow_Click(0);
    EXPECT_TRUE(b.tmrAlarmSound->enabled());
    EXPECT_FALSE(b.cmdSnooze->isHidden());
    env->clock.advance(15000);  // the next play finds no path of its own
    QStringList played;
    for (const auto& e : env->sound.events)
        if (!e.beep) played << e.path;
    // The first play used the row's own sound. The clear emptied that path, so the repetition goes
    // on with alarm.wav from the program's folder.
    EXPECT_EQ(played, QStringList({env->folder() + "/bell.wav", env->folder() + "/alarm.wav"}));
}

}  // namespace
