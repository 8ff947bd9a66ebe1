// Pasting through the clipboard into the program's one-line boxes, on real
// windows offscreen: a paste keeps its first line, and as much of it as the
// box's limit leaves room for; typing still stops at the limit.

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "board/frmediturl.h"
#include "board/frmeditwavefilenamepath.h"
#include "colours/frmcustomcolors.h"
#include "platform/controls.h"
#include "platform/database.h"
#include "store/modvariables.h"
#include "tests/support/program.h"

using namespace testing_support;
using platform::TextBox;

// Texts in failures as they read.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The fixture starts the program and makes it active before each test. Two tests run the same
// table of boxes through one paste helper; the third follows a pasted address from the editor
// through Apply and Save to the database and the browser.
class PastingTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        startActive();
    }
    // The box of each kind, its window opened as the user opens it.
    struct Box {
        const char* what;
        // A function rather than a pointer, because the editor and colour boxes are reached
        // through windows that must be opened first.
        std::function<TextBox*()> open;
        int limit;
    };
    std::vector<Box> boxes() {
        // Every limit must be above 2: the tests keep one character on each side of the paste and
        // count limit - 2 as the room left, which is 1 for the play count and 198 for an editor.
        return {
            {"URL editor",
             [this] {
                 board().cmdEditURL_Click(0);
                 return frmEditURL().txtEditURL;
             },
             200},
            {"WAV editor",
             [this] {
                 board().cmdSoundRow_Click(0);
                 return frmEditWAVEFileNamePath().txtEditWAVEFileNamePath;
             },
             200},
            {"colour box",
             [] {
                 frmCustomColors().show();
                 return frmCustomColors().txtCustomColours[0];
             },
             11},
            {"description", [this] { return board().txtCWDetails[3]; }, 50},
            {"date box", [this] { return board().txtCWDate[3]; }, 12},
            {"play count", [this] { return board().txtSoundOffTimes; }, 3},
        };
    }
    static void paste(TextBox* box, const QString& clip) {
        QApplication::clipboard()->setText(clip);
        box->setFocus();
        box->paste();
    }
};

TEST_F(PastingTest, APasteKeepsWhatFitsAndTypingStopsAtTheLimit) {
    for (const Box& b : boxes()) {
        SCOPED_TRACE(b.what);
        TextBox* box = b.open();
        // Asserted, since each expected text below is worked out from this limit.
        ASSERT_EQ(box->typingLimit(), b.limit);
        QString digits;
        // The digits repeat 0 to 9, so a paste cut at the wrong end would show in the text.
        for (int i = 0; digits.size() < 10000; ++i) digits += QString::number(i % 10);

        box->setText(QString());
        paste(box, digits);
        EXPECT_EQ(box->text(), digits.left(b.limit));
        QTest::keyClicks(box, "7");  // full: typing adds nothing
        EXPECT_EQ(box->text(), digits.left(b.limit));

        // Into the middle of a text, over a selection: the rest stays.
        box->setText("12");
        box->setCursorPosition(1);
        paste(box, digits);
        // With limit 3 one digit fits and the text becomes "102"; with limit 12 ten fit, giving
        // "101234567892".
        EXPECT_EQ(box->text(), "1" + digits.left(b.limit - 2) + "2");
        box->setText("123");
        // The selected "2" is replaced, so its place counts as room. Limit 3 gives "1a3", limit 12
        // gives "1abcdef3".
        box->setSelection(1, 1);
        paste(box, "abcdef");
        const QString fits = QString("abcdef").left(b.limit - 2);
        EXPECT_EQ(box->text(), "1" + fits + "3");
        // The caret ends up right behind the pasted part, not at the end of the text.
        EXPECT_EQ(box->cursorPosition(), 1 + fits.size());

        // What fits whole goes in whole, and typing then runs up to the limit.
        box->setText(QString());
        paste(box, "12");
        EXPECT_EQ(box->text(), "12");
        // More keys than fit: at limit 3 the box already holds two characters, so one of the eight
        // keys gets in.
        QTest::keyClicks(box, digits.left(b.limit + 5));
        EXPECT_EQ(box->text().size(), b.limit);
    }
}

TEST_F(PastingTest, APasteOfSeveralLinesKeepsItsFirstLine) {
    // Each pair is a clip and its first line. LF, CR LF, a lone CR and the Unicode separator all
    // end a line, and a leading break makes that first line empty.
    const std::pair<const char*, const char*> clips[] = {
        {"https://nl.one/\nhttps://nl.two/", "https://nl.one/"},
        {"https://nl.one/\r\nhttps://nl.two/\r\n", "https://nl.one/"},
        {"https://nl.one/\rhttps://nl.two/", "https://nl.one/"},
        {"one\xe2\x80\xa8two", "one"},  // the Unicode line separator
        {"\nhttps://nl.two/", ""},
        {"no break", "no break"},
    };
    for (const Box& b : boxes()) {
        for (const auto& [clip, kept] : clips) {
            SCOPED_TRACE(std::string(b.what) + ": " + clip);
            TextBox* box = b.open();
            box->setText("ab");
            box->setCursorPosition(1);
            paste(box, QString::fromUtf8(clip));
            EXPECT_EQ(box->text(), "a" + QString::fromUtf8(kept).left(b.limit - 2) + "b");
        }
    }
}

TEST_F(PastingTest, APastedTwoLineUrlIsAppliedStoredAndOpenedAsItsFirstLine) {
    board().cmdEditURL_Click(4);
    // The editor opens with the row's own text, so it is emptied first; otherwise the paste would
    // land inside that text.
    frmEditURL().txtEditURL->clear();
    paste(frmEditURL().txtEditURL, "https://nl.one/\nhttps://nl.two/");
    frmEditURL().cmdApply_Click();
    EXPECT_EQ(board().txtURL[4]->text(), "https://nl.one/");
    board().cmdSoundRow_Click(4);
    frmEditWAVEFileNamePath().txtEditWAVEFileNamePath->clear();
    paste(frmEditWAVEFileNamePath().txtEditWAVEFileNamePath, "/sounds/one.wav\n/sounds/two.wav");
    frmEditWAVEFileNamePath().cmdApply_Click();
    board().cmdSave_Click();
    EXPECT_TRUE(env->dialogs.shown.empty());

    auto rs = platform::Database::open(env->dbPath())
                  ->openRecordset("SELECT strURL, strWAVEFileNamePath FROM tblchimewick ORDER BY lngchimewickid",
                                  platform::RecordsetKind::Snapshot);
    // The recordset starts on its first record, so four moves reach the fifth, which belongs to
    // row index 4.
    for (int i = 0; i < 4; ++i) rs->moveNext();
    EXPECT_EQ(rs->field("strURL").text(), "https://nl.one/");
    EXPECT_EQ(rs->field("strWAVEFileNamePath").text(), "/sounds/one.wav");
    board().cmdOpenURL_Click(4);
    EXPECT_EQ(env->url.opened, QStringList{"https://nl.one/"});
}

}  // namespace
