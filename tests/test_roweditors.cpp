// The row URL and sound-file editors and the row buttons that open them, on
// real windows offscreen with recorded message boxes: what they show, Apply,
// Enter, Clear, the default path, the sound test, the markers, the checked
// row number and the typing limit, and which URLs open.

#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

#include "board/frmediturl.h"
#include "board/frmeditwavefilenamepath.h"
#include "platform/controls.h"
#include "platform/weburl.h"
#include "store/modvariables.h"
#include "tests/support/program.h"

using namespace testing_support;
using platform::Buttons;
using platform::Icon;

namespace {

// The fixture starts the program before each test. The tests open an editor through a row button
// or its handler, change the box, and then compare the editor, the board's rows, booDataChanged
// and the recorded message boxes. The row lists serve as before-and-after pictures of the board.
class RowEditorsTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        start();
        // Cleared after the start, so that a set flag in a test comes from that test's own steps.
        booDataChanged = false;
    }
    QStringList rowUrls() {
        QStringList v;
        for (auto* t : board().txtURL) v << t->text();
        return v;
    }
    QStringList rowPaths() {
        QStringList v;
        for (auto* t : board().txtWAVEFileNamePath) v << t->text();
        return v;
    }
    // Types into the box as the user does: key by key.
    static void type(QWidget* box, const QString& text) {
        box->setFocus();
        QTest::keyClicks(box, text);
    }
};

TEST_F(RowEditorsTest, EditorsAreBuiltAsDesigned) {
    board().cmdEditURL_Click(0);
    board().cmdSoundRow_Click(0);
    auto& u = frmEditURL();
    auto& w = frmEditWAVEFileNamePath();
    EXPECT_EQ(u.widget()->windowTitle(), "Editing URL Row:");
    EXPECT_EQ(w.widget()->windowTitle(), "WAV File Name Pathing:");
    struct Button {
        const char* name;
        platform::Button* b;
        const char* tip;
        long back;  // -1: the button face
    };
    // The colours hold blue, green and red from the high byte to the low one: 0x80FF is red 255,
    // green 128 and no blue, an orange.
    const Button buttons[] = {
        {"url apply", u.cmdApply, "Apply your changes.", 0x80FF80},
        {"url clear", u.cmdClearForm, "Clear writing box.", 0x8080FF},
        {"wav apply", w.cmdApply, "Apply your changes.", 0x80FF80},
        {"wav clear", w.cmdClearForm, "Clear writing box.", 0x8080FF},
        {"wav default", w.cmdDefaultPath, "Default Application Path & alarm.wav naming scheme.", -1},
        {"wav test", w.cmdSoundTest, "Sound Test of your path.", 0x80FF},
    };
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(platform::toolTipText(b.b), b.tip);
        // A button marked -1 keeps the normal face, so its colour is not compared.
        if (b.back >= 0) {
            EXPECT_EQ(platform::backColor(b.b), b.back);
        }
        EXPECT_FALSE(b.b->icon().isNull()) << "a picture button";
        EXPECT_TRUE(b.b->isVisible());
    }
    // The casts give both editors their common base type, which the list needs, so that the shared
    // row label is checked once for both.
    for (RowEditor* e : {static_cast<RowEditor*>(&u), static_cast<RowEditor*>(&w)}) {
        SCOPED_TRACE(e->name());
        EXPECT_EQ(platform::foreColor(e->lblintIndex), 0xC000C0);
        EXPECT_EQ(e->lblintIndex->x(), 0);
        // The row number sits at the left edge in a square label.
        EXPECT_EQ(e->lblintIndex->width(), e->lblintIndex->height());
        EXPECT_EQ(e->widget()->font().family(), "Arial");
        EXPECT_DOUBLE_EQ(e->widget()->font().pointSizeF(), 9.75);
    }
    // The width is given in design units and turned into pixels by platform::px, the same
    // conversion the expected value uses.
    EXPECT_EQ(u.txtEditURL->width(), platform::px(8295));
    EXPECT_EQ(w.txtEditWAVEFileNamePath->width(), platform::px(8295));
    EXPECT_EQ(u.txtEditURL->typingLimit(), 200);
    EXPECT_EQ(w.txtEditWAVEFileNamePath->typingLimit(), 200);
    // Tab order: the box, then the buttons from left to right.
    EXPECT_EQ(u.txtEditURL->nextInFocusChain(), u.cmdApply);
    EXPECT_EQ(u.cmdApply->nextInFocusChain(), u.cmdClearForm);
    EXPECT_EQ(w.txtEditWAVEFileNamePath->nextInFocusChain(), w.cmdApply);
    EXPECT_EQ(w.cmdApply->nextInFocusChain(), w.cmdClearForm);
    EXPECT_EQ(w.cmdClearForm->nextInFocusChain(), w.cmdDefaultPath);
    EXPECT_EQ(w.cmdDefaultPath->nextInFocusChain(), w.cmdSoundTest);
}

TEST_F(RowEditorsTest, RowButtonsOpenTheEditorsOnTheirRow) {
    auto& b = board();
    // Rows count from 0 in code and from 1 on the label, so index 6 shows as "7" and index 4 as
    // "5".
    b.txtURL[6]->setText("https://example.org/seven");
    // The blanks are there on purpose: the editor must show the stored text as it is, since
    // trimming belongs to Apply.
    b.txtWAVEFileNamePath[4]->setText("  /sounds/five.wav ");
    // A click on the button itself, so the link from button to handler is tested along with the
    // handler.
    b.cmdSoundRow[4]->click();
    EXPECT_EQ(b.intSoundRow, 4);
    ASSERT_TRUE(frmEditWAVEFileNamePath.isLoaded());
    EXPECT_EQ(frmEditWAVEFileNamePath().lblintIndex->caption(), "5");
    EXPECT_EQ(frmEditWAVEFileNamePath().txtEditWAVEFileNamePath->text(), "  /sounds/five.wav ") << "unchanged";

    b.cmdEditURL[6]->click();
    ASSERT_TRUE(frmEditURL.isLoaded());
    EXPECT_EQ(frmEditURL().lblintIndex->caption(), "7");
    EXPECT_EQ(frmEditURL().txtEditURL->text(), "https://example.org/seven");
    EXPECT_EQ(b.intSoundRow, 4) << "the URL editor leaves the sound row";
    EXPECT_TRUE(frmEditWAVEFileNamePath.isLoaded()) << "both editors open at once";

    // Another row's button: the open editor moves to that row, unapplied text lost.
    frmEditURL().txtEditURL->setText("typed, not applied");
    b.cmdEditURL[0]->click();
    EXPECT_EQ(frmEditURL().lblintIndex->caption(), "1");
    // The text comes from row 0 again, and row 6 keeps its old address because nothing was
    // applied.
    EXPECT_EQ(frmEditURL().txtEditURL->text(), b.txtURL[0]->text());
    EXPECT_EQ(b.txtURL[6]->text(), "https://example.org/seven");
    EXPECT_TRUE(env->dialogs.shown.empty());
    EXPECT_FALSE(booDataChanged);
}

TEST_F(RowEditorsTest, UrlApplySetsRowMarkerAndChangedFlagAndCloses) {
    struct Case {
        int row;
        const char* typed;
        const char* url;
        const char* caption;
        const char* tip;
    };
    // Apply trims the text. Blank text gives "?" and the general hint; other text gives "!" and
    // the address itself as the tip. No scheme is added to "example.org/page" here. Rows 0 and 12
    // are the two ends of the board.
    const Case cases[] = {
        {2, "  https://example.org/x  ", "https://example.org/x", "!", "https://example.org/x"},
        {2, "", "", "?", "Reveals the URL description."},
        {2, "   ", "", "?", "Reveals the URL description."},
        {2, "example.org/page", "example.org/page", "!", "example.org/page"},
        {0, "https://example.org/first", "https://example.org/first", "!", "https://example.org/first"},
        {12, "https://example.org/last", "https://example.org/last", "!", "https://example.org/last"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " " + c.typed);
        // Cleared in each round, so that the flag set by the case before cannot make this one
        // pass.
        booDataChanged = false;
        board().cmdEditURL_Click(c.row);
        frmEditURL().txtEditURL->setText(c.typed);
        frmEditURL().cmdApply_Click();
        EXPECT_EQ(board().txtURL[c.row]->text(), c.url);
        EXPECT_EQ(board().lblUrlToolTip[c.row]->caption(), c.caption);
        EXPECT_EQ(platform::toolTipText(board().lblUrlToolTip[c.row]), c.tip);
        EXPECT_TRUE(booDataChanged);
        // Apply closes the editor, so each round opens it afresh and frmEditURL() is called again
        // instead of being kept.
        EXPECT_FALSE(frmEditURL.isLoaded());
        // Apply also brings the board back: visible and in window state 2.
        EXPECT_EQ(board().windowState(), 2);
        EXPECT_TRUE(board().visible());
    }
}

TEST_F(RowEditorsTest, SaveThenRevertShowsTheStoredMarkerAndApplyUnchangedTurnsItIntoBang) {
    board().cmdEditURL_Click(0);
    frmEditURL().txtEditURL->setText("https://example.org/kept");
    frmEditURL().cmdApply_Click();
    EXPECT_EQ(board().lblUrlToolTip[0]->caption(), "!");
    // Saving and loading again changes the marker: "!" stands on a row after Apply, "*" on one
    // whose address was loaded from the database.
    board().cmdSave_Click();
    board().cmdLoad_Click();
    EXPECT_EQ(board().txtURL[0]->text(), "https://example.org/kept");
    EXPECT_EQ(board().lblUrlToolTip[0]->caption(), "*");
    EXPECT_EQ(platform::toolTipText(board().lblUrlToolTip[0]), "https://example.org/kept");

    booDataChanged = false;
    board().cmdEditURL_Click(0);
    // Apply does not compare the text with the row's, so applying it unchanged still sets the
    // marker and the changed flag.
    frmEditURL().cmdApply_Click();
    EXPECT_EQ(board().lblUrlToolTip[0]->caption(), "!");
    EXPECT_TRUE(booDataChanged);
}

TEST_F(RowEditorsTest, EnterAppliesInEitherEditorAndOtherKeysDoNot) {
    board().cmdEditURL_Click(1);
    auto* url = frmEditURL().txtEditURL;
    url->setText("https://example.org/enter");
    // The key also types its letter into the box, so the text is set again before Enter is tried.
    QTest::keyClick(url, Qt::Key_A);  // another key: still open
    ASSERT_TRUE(frmEditURL.isLoaded());
    url->setText("https://example.org/enter");
    // Return is the main key and Enter the one on the number pad. The URL editor is tried with the
    // first and the sound editor with the second, and both must apply.
    QTest::keyClick(url, Qt::Key_Return);
    EXPECT_FALSE(frmEditURL.isLoaded());
    EXPECT_EQ(board().txtURL[1]->text(), "https://example.org/enter");
    EXPECT_EQ(board().lblUrlToolTip[1]->caption(), "!");

    board().cmdSoundRow_Click(3);
    auto* wav = frmEditWAVEFileNamePath().txtEditWAVEFileNamePath;
    wav->setText(" /sounds/four.wav ");
    QTest::keyClick(wav, Qt::Key_Enter);
    EXPECT_FALSE(frmEditWAVEFileNamePath.isLoaded());
    // Applying by key trims the path just as the Apply button does.
    EXPECT_EQ(board().txtWAVEFileNamePath[3]->text(), "/sounds/four.wav");
    EXPECT_TRUE(booDataChanged);
}

TEST_F(RowEditorsTest, ClearEmptiesOnlyTheBoxAndDefaultPathIsAppliedOnlyByApply) {
    board().txtWAVEFileNamePath[8]->setText("/sounds/nine.wav");
    board().cmdSoundRow_Click(8);
    // The reference may be used up to Apply, which closes the window.
    auto& w = frmEditWAVEFileNamePath();
    w.cmdClearForm_Click();
    EXPECT_EQ(w.txtEditWAVEFileNamePath->text(), "");
    EXPECT_EQ(board().txtWAVEFileNamePath[8]->text(), "/sounds/nine.wav");
    w.cmdDefaultPath_Click();
    // The default is alarm.wav in the program's folder. The button puts it into the box, and the
    // row keeps its old path until Apply.
    const QString def = env->folder() + "/alarm.wav";
    EXPECT_EQ(w.txtEditWAVEFileNamePath->text(), def);
    EXPECT_EQ(board().txtWAVEFileNamePath[8]->text(), "/sounds/nine.wav");
    w.cmdApply_Click();
    EXPECT_EQ(board().txtWAVEFileNamePath[8]->text(), def);

    board().cmdEditURL_Click(8);
    frmEditURL().cmdClearForm_Click();
    EXPECT_EQ(frmEditURL().txtEditURL->text(), "");
    // Row 8 has an address from the start, so this shows that Clear did not reach the board.
    EXPECT_NE(board().txtURL[8]->text(), "");
    EXPECT_EQ(booDataChanged, true);  // from the sound path's Apply
}

TEST_F(RowEditorsTest, RowNumberThatIsNoRowTouchesNoRowButApplyStillFinishes) {
    // Neither a label without a number nor a number outside 1 to 13 names a row. The last one is
    // also too large for a 32-bit integer and must not wrap round to a valid row.
    const char* numbers[] = {"#", "0", "14", "-3", "abc", "", "99999999999"};
    for (const char* n : numbers) {
        SCOPED_TRACE(n);
        const QStringList urls = rowUrls(), paths = rowPaths();
        booDataChanged = false;
        // Set to 0 first, so that the 2 checked after Apply must come from Apply.
        board().setWindowState(0);
        board().cmdEditURL_Click(0);
        // Apply takes its row from this label and not from the button that was clicked, so
        // changing the caption is enough to aim it at no row.
        frmEditURL().lblintIndex->setCaption(n);
        frmEditURL().txtEditURL->setText("https://example.org/nowhere");
        frmEditURL().cmdApply_Click();
        // Every row is compared, so writing to a wrong row would be noticed as well as writing to
        // row 0.
        EXPECT_EQ(rowUrls(), urls);
        // The rest of Apply still happens: the flag is set, the editor closes and the board
        // returns.
        EXPECT_TRUE(booDataChanged);
        EXPECT_FALSE(frmEditURL.isLoaded());
        EXPECT_EQ(board().windowState(), 2);

        booDataChanged = false;
        board().cmdSoundRow_Click(0);
        frmEditWAVEFileNamePath().lblintIndex->setCaption(n);
        frmEditWAVEFileNamePath().txtEditWAVEFileNamePath->setText("/nowhere.wav");
        frmEditWAVEFileNamePath().cmdApply_Click();
        EXPECT_EQ(rowPaths(), paths);
        EXPECT_TRUE(booDataChanged);
        EXPECT_FALSE(frmEditWAVEFileNamePath.isLoaded());
        EXPECT_TRUE(env->dialogs.shown.empty());
    }
}

TEST_F(RowEditorsTest, TypingStopsAt200ButALongerStoredValueIsNeverCut) {
    board().cmdEditURL_Click(0);
    auto* box = frmEditURL().txtEditURL;
    box->clear();
    // Five keys more than the limit; the last five must be dropped.
    type(box, QString(205, 'a'));
    EXPECT_EQ(box->text().size(), 200);

    // A stored URL of the field's full 220 characters survives the editor,
    // Apply, Save and Revert whole.
    const QString stored = "https://example.org/" + QString(200, 'b');
    ASSERT_EQ(stored.size(), 220);
    // Written straight into the table, as typing could not produce it. The path is a slash and 219
    // letters, also 220 in all.
    env->sql(QString("INSERT INTO tblchimewick (strURL, strWAVEFileNamePath) VALUES ('%1', '/%2');")
                 .arg(stored, QString(219, 'c')));
    // Loads the board from the table again; the assertion below makes sure that the long address
    // is in row 0 before the editor is tried.
    board().basLoadChimewicks(false);
    ASSERT_EQ(board().txtURL[0]->text(), stored);
    board().cmdEditURL_Click(0);
    // The editor has stayed open since the first click, so box still points to its text box, now
    // filled anew from the row.
    EXPECT_EQ(box->text(), stored);
    // The caret goes to the end without selecting. A selection would be replaced by the next key
    // and so make room for it.
    box->end(false);
    type(box, "x");
    EXPECT_EQ(box->text(), stored) << "no typing beyond the limit";
    frmEditURL().cmdApply_Click();
    board().cmdSoundRow_Click(0);
    EXPECT_EQ(frmEditWAVEFileNamePath().txtEditWAVEFileNamePath->text().size(), 220);
    frmEditWAVEFileNamePath().cmdApply_Click();
    board().cmdSave_Click();
    // Reads the rows back from the database, so a cut made while saving or loading would show as
    // well.
    board().cmdLoad_Click();
    EXPECT_EQ(board().txtURL[0]->text(), stored);
    EXPECT_EQ(board().txtWAVEFileNamePath[0]->text().size(), 220);
}

TEST_F(RowEditorsTest, SoundTestExplainsAnEmptyMissingOrUnplayablePathAndPlaysAPresentOne) {
    // Four bytes are enough, since the tests record what is to be played and do not need real
    // sound.
    env->writeFile("chime.wav", QByteArray("RIFF"));
    const QString present = env->folder() + "/chime.wav", missing = env->folder() + "/gone.wav";
    const QString undecodable = env->folder() + "/picture.png";
    env->writeFile("picture.png", QByteArray("\x89PNG\r\n\x1a\n", 8));
    // The file exists, but the player is told to refuse it, which leads to the third kind of
    // message.
    env->sound.unplayable << undecodable;
    board().cmdSoundRow_Click(0);
    auto& w = frmEditWAVEFileNamePath();
    struct Case {
        QString text;
        QString boxText, boxTitle;
        QString played;
    };
    // An empty title marks the one case that plays. The messages name the path without its outer
    // blanks, so " " + missing + " " is reported as missing alone.
    const Case cases[] = {
        {"   ",
         "Please enter your custom path or use the 'D'efault button to let the program set you a path.",
         "NO PATH ENTERED",
         {}},
        {" " + missing + " ", "Missing the file:\r\n" + missing, "PATH NOT FOUND", {}},
        {env->folder() + "/.hidden.wav",
         "Missing the file:\r\n" + env->folder() + "/.hidden.wav",
         "PATH NOT FOUND",
         {}},
        {" " + present, {}, {}, present},
        // Present, but nothing the player can play: said like a missing file, with why.
        {undecodable, "Cannot play the file:\r\n" + undecodable + "\r\nit holds no sound", "CANNOT PLAY THE FILE", {}},
    };
    // This file does exist although its case expects the missing-file message: a name with a
    // leading dot is treated as not found.
    env->writeFile(".hidden.wav", QByteArray("RIFF"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        env->dialogs.shown.clear();
        env->sound.events.clear();
        // One answer is laid ready for the box that a failing case shows.
        env->dialogs.answers = {platform::Answer::Cancel};
        w.txtEditWAVEFileNamePath->setText(c.text);
        w.cmdSoundTest_Click();
        if (c.boxTitle.isEmpty()) {
            EXPECT_TRUE(env->dialogs.shown.empty());
        } else {
            ASSERT_EQ(env->dialogs.shown.size(), 1u);
            EXPECT_EQ(env->dialogs.shown[0].box.text, c.boxText);
            EXPECT_EQ(env->dialogs.shown[0].box.title, c.boxTitle);
            EXPECT_EQ(env->dialogs.shown[0].box.buttons, Buttons::OkCancel);
            EXPECT_EQ(env->dialogs.shown[0].box.icon, Icon::None);
        }
        // Asserted before the first event is read. It also shows that a failed test plays no other
        // sound in its place.
        ASSERT_EQ(env->sound.events.size(), c.played.isEmpty() ? 0u : 1u) << "no beep, no default sound";
        if (!c.played.isEmpty()) {
            EXPECT_EQ(env->sound.events[0].path, c.played);
        }
        // The test changes nothing else.
        EXPECT_TRUE(frmEditWAVEFileNamePath.isLoaded());
        // The box keeps its blanks; they are trimmed for the check and the playing, not in the
        // editor.
        EXPECT_EQ(w.txtEditWAVEFileNamePath->text(), c.text);
        EXPECT_EQ(board().txtWAVEFileNamePath[0]->text(), "");
        EXPECT_TRUE(booSoundOn);
        EXPECT_FALSE(booDataChanged);
    }
}

TEST_F(RowEditorsTest, ClosingTheSoundEditorByItsBoxKeepsTheRowButTheSoundRowFollows) {
    board().txtWAVEFileNamePath[4]->setText("/sounds/five.wav");
    board().cmdSoundRow_Click(4);
    frmEditWAVEFileNamePath().txtEditWAVEFileNamePath->setText("/other.wav");
    // The editor's widget sits in an MDI window, and closing that is what its close box does.
    // Unlike Apply, this drops the typed path.
    qobject_cast<QMdiSubWindow*>(frmEditWAVEFileNamePath().widget()->parentWidget())->close();
    EXPECT_FALSE(frmEditWAVEFileNamePath.isLoaded());
    EXPECT_EQ(board().txtWAVEFileNamePath[4]->text(), "/sounds/five.wav");
    // intSoundRow was set when the row button opened the editor, and closing does not put it back.
    EXPECT_EQ(board().intSoundRow, 4);
    EXPECT_FALSE(booDataChanged);
}

// The window goes on during the editor's test play, so its close box can be
// clicked then; the editor closes, and its object lives on until the test
// click that is still playing has ended.
TEST_F(RowEditorsTest, ClosingTheSoundEditorDuringItsTestPlayKeepsItsObjectUntilThePlayEnds) {
    env->writeFile("chime.wav", QByteArray("RIFF"));
    board().cmdSoundRow_Click(0);
    auto& w = frmEditWAVEFileNamePath();
    // A QPointer turns null when its widget is deleted, so it can still be asked after the editor
    // is gone, which the reference w cannot.
    QPointer<QWidget> editor = w.widget();
    w.txtEditWAVEFileNamePath->setText(env->folder() + "/chime.wav");
    // Two minutes of play against a timer of 30 seconds: the first tick closes the editor, and
    // later ticks come while the sound is still playing.
    env->sound.playMs = 2 * 60 * 1000;
    bool closed = false, aliveAfterClosing = false;
    auto close = env->clock.makeTimer([&] {
        if (closed) {
            // Written again at each later tick, so the last tick during the play decides. If the
            // object went at any of them, this ends up false.
            aliveAfterClosing = !editor.isNull();
            return;
        }
        closed = true;
        qobject_cast<QMdiSubWindow*>(editor->parentWidget())->close();
    });
    close->start(30 * 1000, false);
    // Returns once the play is over, and the timer's ticks happen inside this call. The editor's
    // click handler is therefore still running when its window is closed.
    w.cmdSoundTest->click();
    close->stop();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(frmEditWAVEFileNamePath.isLoaded());
    EXPECT_TRUE(aliveAfterClosing) << "the editor was deleted while its own click was still playing";
    EXPECT_EQ(env->sound.plays(), 1);
    // Gives the event loop real time to carry out the deletion that was put off.
    QTest::qWait(100);
    EXPECT_TRUE(editor.isNull()) << "the closed editor was never deleted";
}

// One table for the web-address rule: what it opens, and what is refused
// with the open button's error box.
struct UrlCase {
    // The text as it stands in the row, before any trimming.
    const char* row;
    const char* opened;  // "" refused
};
// "localhost:8080/alarm" must be read as host and port, although the part before the colon could
// pass for a scheme. Scheme and host come out in small letters while the path keeps its capitals.
// An address with a scheme but no host is refused.
const UrlCase kUrls[] = {
    {"http://example.org/a?b=1&c=2", "http://example.org/a?b=1&c=2"},
    {"https://example.org/page#top", "https://example.org/page#top"},
    {"example.org/page", "https://example.org/page"},
    {"localhost:8080/alarm", "https://localhost:8080/alarm"},
    {"HTTPS://Example.org/Page", "https://example.org/Page"},
    {"  https://example.org/blank", "https://example.org/blank"},
    {"file:///etc/passwd", ""},
    {"javascript:alert(1)", ""},
    {"smb://server/share", ""},
    {"/usr/bin/xterm", ""},
    {"mailto:someone@example.org", ""},
    {"https://", ""},
    {"", ""},
    {"   ", ""},
};

TEST(WebAddress, OpensOnlyHttpAndHttpsAndTakesNoSchemeAsHttps) {
    for (const UrlCase& c : kUrls) {
        SCOPED_TRACE(c.row);
        const QString got = platform::webAddress(c.row);
        EXPECT_EQ(got, c.opened);
        if (!got.isEmpty()) {
            EXPECT_EQ(platform::webAddress(got), got) << "an opened address is its own result";
        }
    }
}

TEST_F(RowEditorsTest, OpenButtonOpensWebAddressesAndRefusesEverythingElseByName) {
    for (const UrlCase& c : kUrls) {
        SCOPED_TRACE(c.row);
        env->url.opened.clear();
        env->dialogs.shown.clear();
        board().txtURL[5]->setText(c.row);
        board().cmdOpenURL[5]->click();
        // The handler goes by the trimmed text: blank opens the editor, and a refusal names the
        // address without its outer blanks.
        const QString trimmed = QString(c.row).trimmed();
        if (trimmed.isEmpty()) {
            // No URL: the editor opens on the row instead.
            EXPECT_TRUE(env->url.opened.isEmpty());
            EXPECT_TRUE(env->dialogs.shown.empty());
            ASSERT_TRUE(frmEditURL.isLoaded());
            // Row index 5 shows as 6 on the editor's label.
            EXPECT_EQ(frmEditURL().lblintIndex->caption(), "6");
        } else if (*c.opened) {
            EXPECT_EQ(env->url.opened, QStringList{c.opened});
            EXPECT_TRUE(env->dialogs.shown.empty());
        } else {
            EXPECT_TRUE(env->url.opened.isEmpty());
            ASSERT_EQ(env->dialogs.shown.size(), 1u);
            const auto& box = env->dialogs.shown[0].box;
            // The box's text is built in lines: the handler's name, the error number, then the
            // description, here with number 5 for a refused address.
            EXPECT_TRUE(box.text.startsWith("cmdOpenURL_Click\n5\n")) << box.text.toStdString();
            EXPECT_TRUE(box.text.endsWith(trimmed)) << "names the URL";
            EXPECT_EQ(box.title, "");
            EXPECT_EQ(box.buttons, Buttons::Ok);
        }
    }
    EXPECT_FALSE(booDataChanged);
}

TEST_F(RowEditorsTest, DesktopThatCannotOpenIsReportedInTheSameBox) {
    // The address itself is acceptable, but the desktop refuses it at once, so the box comes up
    // during the click with number 429.
    env->url.fails = true;
    board().txtURL[0]->setText("https://example.org/");
    board().cmdOpenURL_Click(0);
    ASSERT_EQ(env->dialogs.shown.size(), 1u);
    EXPECT_EQ(env->dialogs.shown[0].box.text,
              "cmdOpenURL_Click\n429\nThe desktop could not open the web address: https://example.org/");
    EXPECT_EQ(env->dialogs.shown[0].box.title, "");

    // An opener that starts and then ends without opening: the same box, later.
    env->url.fails = false;
    env->dialogs.shown.clear();
    board().cmdOpenURL_Click(0);
    // The start went well, so the click ends without a box; the failure is not known yet.
    EXPECT_TRUE(env->dialogs.shown.empty());
    // The late failure adds the opener's own message as a further line below the same text.
    env->url.openerFails("xdg-open: it failed (status 9)");
    ASSERT_EQ(env->dialogs.shown.size(), 1u);
    EXPECT_EQ(env->dialogs.shown[0].box.text,
              "cmdOpenURL_Click\n429\nThe desktop could not open the web address: https://example.org/\n"
              "xdg-open: it failed (status 9)");
    EXPECT_EQ(env->dialogs.shown[0].box.title, "");
    EXPECT_FALSE(booDataChanged);
}

TEST_F(RowEditorsTest, RowButtonsOutsideTheRowsShowTheirErrorBoxes) {
    struct Case {
        std::function<void()> click;
        const char* text;
        const char* title;
    };
    // Valid rows run from 0 to 12, so 13 and -1 lie just outside at either end. Each handler
    // catches the bad index itself and names itself in the box; the open button's box has no
    // title, the other two say "ERROR".
    const Case cases[] = {
        {[&] { board().cmdSoundRow_Click(13); }, "cmdSoundRow_Click\n9\nSubscript out of range", "ERROR"},
        {[&] { board().cmdEditURL_Click(-1); }, "cmdEditURL_Click\n9\nSubscript out of range", "ERROR"},
        {[&] { board().cmdOpenURL_Click(13); }, "cmdOpenURL_Click\n9\nSubscript out of range", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        env->dialogs.shown.clear();
        c.click();
        // Asserted, as the checks below read the first box.
        ASSERT_EQ(env->dialogs.shown.size(), 1u);
        EXPECT_EQ(env->dialogs.shown[0].box.text, c.text);
        EXPECT_EQ(env->dialogs.shown[0].box.title, c.title);
    }
    EXPECT_EQ(rowUrls().size(), 13);
}

}  // namespace
