// Saving and reloading the thirteen rows through a real database file.

#include "platform/controls.h"
#include "platform/database.h"
#include "platform/forms.h"
#include "store/modvariables.h"
#include "tests/support/program.h"

using namespace testing_support;
using platform::Database;
using platform::RecordsetKind;

namespace {

// These tests fill the board through its controls, save it, and then check either the raw database
// records or the boxes of a freshly started program. Records are read through a connection opened
// for each check, so only what reached the file counts. They come back in key order, which lets a
// test match record k to board row k. Extra SQL is run before the start when the load should meet
// it, and after the start when only a later save or load should.
class RowStoreTest : public ProgramTest {
protected:
    struct Record {
        QString date, time, desc, url, wav;
        bool repeat;
    };
    // Returns one Record per table row, and an empty vector for an empty table. The order by key
    // matters because callers index the result by board row.
    std::vector<Record> records() {
        auto db = Database::open(env->dbPath());
        auto rs = db->openRecordset("SELECT * FROM tblchimewick ORDER BY lngchimewickid", RecordsetKind::Snapshot);
        std::vector<Record> out;
        // Turns a null into the text "<null>" so that a test can tell it from a stored empty
        // string, which comes back as "".
        auto text = [&](const char* f) {
            const auto v = rs->field(f);
            return v.isNull() ? QStringLiteral("<null>") : v.text();
        };
        for (; !rs->eof(); rs->moveNext())
            out.push_back({text("dtchimewickmmmddyyyy"), text("dtchimewickhhnn"), text("strchimewick"), text("strURL"),
                           text("strWAVEFileNamePath"), rs->field("booRepeat").boolValue()});
        return out;
    }
    // Closes before starting, so the second run can know only what the file holds. Callers fetch
    // board() again afterwards instead of keeping the earlier reference.
    void restart() {
        closeProgram();
        start();
    }
    // Takes the first line of each box's message, not its caption; for error boxes that line names
    // the routine that failed. It serves as the failure text when a test expected no box.
    QStringList boxTitles() {
        QStringList l;
        for (const auto& s : env->dialogs.shown) l << s.box.text.section('\n', 0, 0);
        return l;
    }
};

TEST_F(RowStoreTest, AllThirteenRowsSurviveASaveAndARestart) {
    start();
    auto& b = board();
    // Both texts are 220 characters long: the path is the 8 of "/sounds/" plus 212.
    const QString url(220, QLatin1Char('u')), wav = "/sounds/" + QString(212, QLatin1Char('w'));
    for (int i = 0; i < 13; ++i) {
        // Rows 0, 3, 6, 9 and 12 get no date and so ring daily; the others are dated.
        const bool daily = i % 3 == 0;
        // Row 1 becomes "Jan 02, 2013" at "07:04" and row 12 has no date and "18:48", so every row
        // has its own valid time.
        commitRow(i, daily ? "" : QStringLiteral("Jan %1, 2013").arg(i + 1, 2, 10, QLatin1Char('0')),
                  QStringLiteral("%1:%2").arg(i + 6, 2, 10, QLatin1Char('0')).arg(i * 4, 2, 10, QLatin1Char('0')));
        b.txtCWDetails[i]->setText(QString(50, QChar('a' + i)));
        // Row 5 alone has no URL, to cover the empty case beside the long ones.
        b.txtURL[i]->setText(i == 5 ? QString() : url);
        b.txtWAVEFileNamePath[i]->setText(wav);
    }
    // Replaces row 12's fifty letters with quotes, a semicolon and a comment mark, which would
    // break the statement if the save pasted the text into SQL unescaped.
    b.txtCWDetails[12]->setText("it's; DROP TABLE tblchimewick; -- \"quoted\"");
    b.cmdSave_Click();
    EXPECT_FALSE(booDataChanged);
    EXPECT_TRUE(env->dialogs.shown.empty()) << boxTitles().join(" | ").toStdString();

    const auto stored = records();
    ASSERT_EQ(stored.size(), 13u);
    // The file holds an ISO date and a time with seconds, while the boxes show "Jan 02, 2013" and
    // "07:04"; the save and the load convert between the two forms.
    EXPECT_EQ(stored[1].date, "2013-01-02");
    EXPECT_EQ(stored[1].time, "07:04:00");
    // A daily row is stored as a null date with the repeat flag set; a dated row has the flag
    // clear.
    EXPECT_EQ(stored[0].date, "<null>");
    EXPECT_TRUE(stored[0].repeat);
    EXPECT_FALSE(stored[1].repeat);
    // An emptied URL is stored as an empty string, not as null, which would read "<null>" here.
    EXPECT_EQ(stored[5].url, "");
    EXPECT_EQ(stored[12].desc, "it's; DROP TABLE tblchimewick; -- \"quoted\"");

    restart();
    auto& r = board();
    for (int i = 0; i < 13; ++i) {
        SCOPED_TRACE(i);
        const bool daily = i % 3 == 0;
        EXPECT_EQ(r.txtCWDate[i]->text(),
                  daily ? "" : QStringLiteral("Jan %1, 2013").arg(i + 1, 2, 10, QLatin1Char('0')));
        // Checks the shared strCWTime array, which the load has to fill with hours and minutes
        // only.
        EXPECT_EQ(strCWTime[i],
                  QStringLiteral("%1:%2").arg(i + 6, 2, 10, QLatin1Char('0')).arg(i * 4, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(r.lbl24[i]->isHidden(), !daily);
        EXPECT_EQ(r.txtURL[i]->text(), i == 5 ? QString() : url);
        // The small label shows "*" and carries the URL as its tooltip when there is one;
        // otherwise it shows "?" with the general hint.
        EXPECT_EQ(r.lblUrlToolTip[i]->caption(), i == 5 ? "?" : "*");
        EXPECT_EQ(platform::toolTipText(r.lblUrlToolTip[i]), i == 5 ? QString("Reveals the URL description.") : url);
        EXPECT_EQ(r.txtWAVEFileNamePath[i]->text(), wav);
        // Row 12 holds the SQL-like text instead of repeated letters and is compared after the
        // loop.
        if (i < 12) {
            EXPECT_EQ(r.txtCWDetails[i]->text(), QString(50, QChar('a' + i)));
        }
    }
    EXPECT_EQ(r.txtCWDetails[12]->text(), "it's; DROP TABLE tblchimewick; -- \"quoted\"");
    // Loading writes into the same boxes a user types in, yet it must not leave the board marked
    // as changed.
    EXPECT_FALSE(booDataChanged);
}

// With no records the load clears dates and times but leaves the URL boxes' design text alone. The
// label stays "?" although the box is not empty, because no URL was loaded.
TEST_F(RowStoreTest, EmptyTableEmptiesTheRowsAndKeepsTheDesignUrls) {
    start();
    auto& b = board();
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(b.txtCWDate[i]->text(), "");
        EXPECT_EQ(b.txtCWTime[i]->text(), "");
        EXPECT_TRUE(b.lbl24[i]->isHidden());
        EXPECT_FALSE(b.txtURL[i]->text().isEmpty());
        EXPECT_EQ(b.lblUrlToolTip[i]->caption(), "?");
    }
}

TEST_F(RowStoreTest, FifteenRecordsFillThirteenRowsAndTheNextSaveKeepsThirteen) {
    QString sql;
    // Record k rings at hour k + 5, so r1 is at 06:00, r13 at 18:00 and r15 at 20:00. The
    // thirteenth record must land in row 12.
    for (int k = 1; k <= 15; ++k)
        sql += QStringLiteral("INSERT INTO tblchimewick (dtchimewickhhnn, strchimewick) VALUES ('%1:00:00', 'r%2');")
                   .arg(k + 5, 2, 10, QLatin1Char('0'))
                   .arg(k);
    env->sql(sql);
    start();
    EXPECT_EQ(board().txtCWDetails[0]->text(), "r1");
    EXPECT_EQ(board().txtCWDetails[12]->text(), "r13");
    EXPECT_EQ(board().txtCWTime[12]->text(), "18:00");
    EXPECT_FALSE(board().lbl24[12]->isHidden());  // a time without a date rings every day
    board().cmdSave_Click();
    // The save replaces the table's contents with the board's rows, so r14 and r15, which never
    // reached the board, are gone.
    EXPECT_EQ(records().size(), 13u);
}

TEST_F(RowStoreTest, ReloadQuestionAnsweredYesNoOrLimited) {
    env->sql(
        "INSERT INTO tblchimewick (dtchimewickmmmddyyyy, dtchimewickhhnn, strchimewick) "
        "VALUES ('2012-01-05', '09:00:00', 'stored');");
    start();
    auto& b = board();
    // Collects the captions of the boxes, where the question's wording is, unlike boxTitles(),
    // which reads the message text.
    const auto askedTitles = [&] {
        QStringList l;
        for (const auto& s : env->dialogs.shown) l << s.box.title;
        return l;
    };

    // Setting the text marks the board as changed, which is the condition for the question to
    // appear.
    b.txtCWDetails[0]->setText("typed");
    env->dialogs.answers = {platform::Answer::No};
    b.cmdLoad_Click();
    EXPECT_EQ(askedTitles(), QStringList{"UNDO and RELOAD PREVIOUS DATA: ARE YOU SURE?"});
    EXPECT_EQ(env->dialogs.shown[0].box.text, "You will lose any of your current work, are you sure?");
    EXPECT_EQ(b.txtCWDetails[0]->text(), "typed");
    EXPECT_TRUE(booDataChanged);  // still unsaved: the next revert asks again

    // Emptied so that the count below covers this click alone.
    env->dialogs.shown.clear();
    env->dialogs.answers = {platform::Answer::Yes};
    b.cmdLoad_Click();
    EXPECT_EQ(env->dialogs.shown.size(), 1u);
    EXPECT_EQ(b.txtCWDetails[0]->text(), "stored");
    EXPECT_EQ(b.txtCWDate[0]->text(), "Jan 05, 2012");
    EXPECT_FALSE(booDataChanged);

    env->dialogs.shown.clear();
    b.cmdLoad_Click();  // nothing changed since: no question
    EXPECT_TRUE(env->dialogs.shown.empty());

    b.txtCWDetails[0]->setText("typed again");
    // With this item ticked the reload drops the typed text without asking, even though the board
    // has changed.
    frame().mnuDonotAskAnyMoreQuestions->setChecked(true);
    b.cmdLoad_Click();
    EXPECT_TRUE(env->dialogs.shown.empty());
    EXPECT_EQ(b.txtCWDetails[0]->text(), "stored");
}

TEST_F(RowStoreTest, FailedSaveLosesNothingInTheFileOrOnTheBoard) {
    env->sql("INSERT INTO tblchimewick (dtchimewickhhnn, strchimewick) VALUES ('06:30:00', 'keep me');");
    start();
    // Added after the start, so the load is unaffected and each later insert into the table
    // aborts.
    env->sql("CREATE TRIGGER no_writes BEFORE INSERT ON tblchimewick BEGIN SELECT RAISE(ABORT, 'disk says no'); END;");
    auto& b = board();
    b.txtCWDetails[1]->setText("new alarm");
    // Row 1 first becomes a daily alarm at 09:00; the date typed next turns it into a dated one
    // only once it is committed.
    commitRow(1, "", "09:00");
    b.txtCWDate[1]->setText("jan 5 2012");  // typed, its box not left yet
    b.cmdSave_Click();

    ASSERT_FALSE(env->dialogs.shown.empty());
    // More than one box is allowed, but each has to come from the save routine.
    for (const auto& s : env->dialogs.shown) EXPECT_EQ(s.box.text.section('\n', 0, 0), "basSaveChimewicks");
    const auto stored = records();
    // One record instead of thirteen shows that the failed save was undone as a whole, including
    // any removal of old rows before the insert.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].desc, "keep me");
    EXPECT_EQ(b.txtCWDetails[1]->text(), "new alarm");
    // The typed date was committed before the save, so the alarm follows it.
    EXPECT_EQ(b.txtCWDate[1]->text(), "Jan 05, 2012");
    EXPECT_EQ(strCWDate[1], "Jan 05, 2012");
    EXPECT_TRUE(b.lbl24[1]->isHidden());
    // The flag stays set after a failure, so the board still counts as unsaved.
    EXPECT_TRUE(booDataChanged);
}

// Row 0 has only a URL: its untouched fields become null, the URL loses its outer spaces, and
// without a time the repeat flag stays clear. Row 1's description of blanks is trimmed to an empty
// string, not null.
TEST_F(RowStoreTest, SaveOfAnEmptyRowWithAUrlStoresNullsAndTheUrl) {
    start();
    auto& b = board();
    b.txtURL[0]->setText("  https://example.org/a  ");
    b.txtCWDetails[1]->setText("   ");
    ASSERT_TRUE(b.basSaveChimewicks());
    const auto stored = records();
    EXPECT_EQ(stored[0].date, "<null>");
    EXPECT_EQ(stored[0].time, "<null>");
    EXPECT_EQ(stored[0].desc, "<null>");
    EXPECT_FALSE(stored[0].repeat);
    EXPECT_EQ(stored[0].url, "https://example.org/a");
    EXPECT_EQ(stored[1].desc, "");
}

TEST_F(RowStoreTest, WhatTheLoadAcceptsTheSaveWritesBackWhole) {
    // Texts longer than the boxes let anyone type, from another tool or an
    // older file: a save must neither fail on them nor cut them.
    struct Case {
        const char* field;
        int length;
    };
    // Each field is tried at a moderate length and at a much greater one, for example 220 and 5000
    // characters for the URL.
    const Case cases[] = {{"strchimewick", 50}, {"strchimewick", 300},        {"strURL", 220},
                          {"strURL", 5000},     {"strWAVEFileNamePath", 220}, {"strWAVEFileNamePath", 5000}};
    QString sql;
    // Each case becomes its own record, inserted in list order, so case k is loaded into row k.
    for (const Case& c : cases)
        sql += QStringLiteral("INSERT INTO tblchimewick (dtchimewickhhnn, %1) VALUES ('06:30:00', '%2');")
                   .arg(c.field, QString(c.length, QLatin1Char('k')));
    env->sql(sql);
    start();
    board().cmdSave_Click();
    EXPECT_TRUE(env->dialogs.shown.empty()) << boxTitles().join(" | ").toStdString();
    const auto stored = records();
    // Six records were loaded but thirteen are stored, because the save writes the empty rows too.
    ASSERT_EQ(stored.size(), 13u);
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(std::string(cases[k].field) + " of " + std::to_string(cases[k].length));
        const Record& r = stored[k];
        const QString& value = QString(cases[k].field) == "strchimewick" ? r.desc
                               : QString(cases[k].field) == "strURL"     ? r.url
                                                                         : r.wav;
        EXPECT_EQ(value, QString(cases[k].length, QLatin1Char('k')));
    }
    EXPECT_FALSE(booDataChanged);
}

// There is no hour 25, so the row loads with an empty time. A valid time without a date would ring
// daily, so the marker and the stored repeat flag must both stay off here.
TEST_F(RowStoreTest, AStoredTimeThatIsNoTimeLoadsInactiveWithoutTheMarker) {
    env->sql("INSERT INTO tblchimewick (dtchimewickhhnn, strchimewick) VALUES ('25:00', 'odd');");
    start();
    EXPECT_EQ(board().txtCWTime[0]->text(), "");
    EXPECT_EQ(strCWTime[0], "");
    EXPECT_TRUE(board().lbl24[0]->isHidden());
    board().cmdSave_Click();
    EXPECT_FALSE(records()[0].repeat);
}

TEST_F(RowStoreTest, MissingTableShowsTheLoadErrorAndKeepsTheFlags) {
    start();
    env->sql("DROP TABLE tblchimewick;");
    // Set to true because a successful load clears it; finding it still true proves that the
    // failed load left it alone.
    booDataChanged = true;
    booCheckAlarms = false;
    env->dialogs.shown.clear();
    board().basLoadChimewicks(false);
    ASSERT_EQ(env->dialogs.shown.size(), 1u);
    EXPECT_EQ(env->dialogs.shown[0].box.text.section('\n', 0, 0), "basLoadChimewicks");
    EXPECT_EQ(env->dialogs.shown[0].box.title, "");
    EXPECT_TRUE(booDataChanged);
    EXPECT_FALSE(booCheckAlarms);
}

}  // namespace
