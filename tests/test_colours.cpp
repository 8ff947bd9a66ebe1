// The legend and the custom colour editor, as real windows of the running
// program on the offscreen platform, with recorded message boxes and a
// scripted colour chooser.

#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>

#include "colours/colourmenus.h"
#include "colours/colourtext.h"
#include "colours/frmcustomcolors.h"
#include "colours/frmlegend.h"
#include "mainwindow/frmabout.h"
#include "platform/database.h"
#include "store/conversions.h"
#include "store/modvariables.h"
#include "tests/support/program.h"

using namespace testing_support;
using namespace platform;

namespace {

// Opens the legend and the custom colour editor in the running program and checks what they paint,
// store and put back. A custom colour lives in three places that the tests compare: the text in
// the editor's box, the lngCustomColours variable in force, and the text field in
// tblprogramsetting. Showing the legend from the editor carries the boxes into the variables
// alone, Apply also writes the settings row, and closing without Apply brings the stored values
// back. Array index k belongs to the field numbered k + 1. Tests call start before opening a
// window, since previews depend on focus events.
class ColoursTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        setenv("TZ", "UTC", 1);
    }
    // The program's frame as the active window, so its controls get focus events.
    void start() {
        ProgramTest::start();
        frame().window()->activateWindow();
        // Activation is asynchronous, so the helper waits for it; a focus change made earlier
        // might not raise the events the previews hang on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame().window()));
    }
    FrmCustomColors& editor() { return frmCustomColors(); }
    // A form's widget is the content and its parent is the MDI frame around it. Position,
    // activation and closing belong to that frame, and the cast gives null if the parent is
    // something else.
    QMdiSubWindow* subOf(Form& f) { return qobject_cast<QMdiSubWindow*>(f.widget()->parentWidget()); }
    // The settings row's field as stored in the file.
    QString stored(const QString& field) {
        // Opens the file anew on each call, so the answer is what was really saved and not what a
        // variable holds. A missing row and a null field get texts of their own, to keep them
        // apart from an empty text.
        auto rs = Database::open(env->dbPath())->openRecordset("tblprogramsetting", RecordsetKind::Snapshot);
        if (rs->eof()) return "<no row>";
        rs->moveFirst();
        const Variant v = rs->field(field);
        return v.isNull() ? "<null>" : v.text();
    }
    void closeBox(Form& f) { subOf(f)->close(); }
    // Sends the main Enter key, Key_Return; the keypad's Key_Enter is a different key code and is
    // tried separately.
    void enter(TextBox* box, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(box, Qt::Key_Return, mods); }
};

TEST_F(ColoursTest, ShowingAWindowActivatesItAndRaisesItsFocusEvent) {
    start();
    mnuLegend_Click();
    ASSERT_TRUE(frmLegend.isLoaded());
    EXPECT_TRUE(frmLegend().visible());
    EXPECT_EQ(frame().mdiArea()->activeSubWindow(), subOf(frmLegend()));
    // By default QMdiArea maximises the next window activated while the current one is maximised,
    // as the board is here, so the normal state does not come by itself.
    EXPECT_EQ(frmLegend().windowState(), 0);  // not maximised along with the board
    EXPECT_EQ(board().windowState(), 2);
    EXPECT_EQ(subOf(frmLegend())->pos(), QPoint(px(45), px(435)));
    // Its designed size, inside its frame and caption.
    EXPECT_EQ(frmLegend().widget()->size(), QSize(px(5475), px(4245)));
    // The designed size applies to the content, so caption and frame must make the outer window
    // taller than that.
    EXPECT_GT(subOf(frmLegend())->height(), px(4245));
    EXPECT_EQ(backColor(frmLegend().widget()), 0xFFFFFF);
    mnuColorCustomModify_Click();
    EXPECT_EQ(frame().mdiArea()->activeSubWindow(), subOf(editor()));
    EXPECT_EQ(editor().widget()->focusWidget(), editor().txtCustomColours[0]);
}

// ---- legend -------------------------------------------------------------------

struct LegendCase {
    int scheme;
    // In order: the form's background, the title's text and background, and the text colour shared
    // by the five bands.
    long form, titleText, titleBack, bandText;
    std::array<long, 5> bands;
};

// Gathers the form, the title, the first band and the unit line into one array, so that "nothing
// was repainted" can be checked with a single comparison.
std::array<long, 7> legendColours(FrmLegend& l) {
    return {backColor(l.widget()),      foreColor(l.lblTitle),      backColor(l.lblTitle),
            foreColor(l.lblColours[0]), backColor(l.lblColours[0]), foreColor(l.lblColours[5]),
            backColor(l.lblColours[5])};
}

TEST_F(ColoursTest, LegendPaintsEachSchemeOnEveryActivation) {
    start();
    // Custom colours as the editor's "Show Current Legend" leaves them, one of them 0.
    const std::vector<LegendCase> cases = {
        {0, 0xFFFFFF, 0x0, 0xFFFFFF, 0x0, {0xFFFFFF, 0xFF00, 0xFFFF, 0xFF, 0x80FF80}},
        {1, 0x4000, 0xFF00, 0x4000, 0x0, {0x8000, 0xFF00, 0xC000, 0xFFFF, 0x80FF80}},
        {2, 0x102030, 0x0, 0x102030, 0x405060, {0x111111, 0x222222, 0x333333, 0x444444, 0x555555}},
    };
    // The legend is opened once, before the loop. Each case then changes the variables while it is
    // open, so the new colours can come only from activating it again.
    mnuLegend_Click();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scheme);
        intColorPick = int16_t(c.scheme);
        lngCustomColours01 = 0x0;
        // For scheme 2 this colour is both the form's and the title's background. Colour 01 is the
        // title's text, 08 the text of the bands, and 03 to 07 fill the five bands from top to
        // bottom.
        lngCustomColours02 = 0x102030;
        lngCustomColours03 = 0x111111, lngCustomColours04 = 0x222222, lngCustomColours05 = 0x333333;
        lngCustomColours06 = 0x444444, lngCustomColours07 = 0x555555, lngCustomColours08 = 0x405060;
        // Work in another window, then come back: the legend repaints from the values of that moment.
        frame().mdiArea()->setActiveSubWindow(subOf(board()));
        frmLegend().show();
        FrmLegend& l = frmLegend();
        EXPECT_EQ(backColor(l.widget()), c.form);
        EXPECT_EQ(foreColor(l.lblTitle), c.titleText);
        EXPECT_EQ(backColor(l.lblTitle), c.titleBack);
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(foreColor(l.lblColours[i]), c.bandText);
            EXPECT_EQ(backColor(l.lblColours[i]), c.bands[size_t(i)]);
            // Looks at a rendered pixel as well as the reported property. The point is centred
            // near the top edge, inside the frame and clear of the caption; the masks drop the
            // alpha byte, and vbColor turns the program's colour number into a Qt colour.
            EXPECT_EQ(l.lblColours[i]->grab().toImage().pixel(l.lblColours[i]->width() / 2, 3) & 0xFFFFFF,
                      QColor(vbColor(c.bands[size_t(i)])).rgb() & 0xFFFFFF);
        }
        EXPECT_EQ(foreColor(l.lblColours[5]), c.titleText);  // the unit line carries the title's colours
        EXPECT_EQ(backColor(l.lblColours[5]), c.titleBack);
    }
    // Any other scheme code paints nothing: the colours stay as they are.
    const auto before = legendColours(frmLegend());
    // The array above holds the colours left by scheme 2, the last case, and an unknown scheme has
    // to leave exactly those.
    intColorPick = 3;
    frame().mdiArea()->setActiveSubWindow(subOf(board()));
    frmLegend().show();
    EXPECT_EQ(legendColours(frmLegend()), before);
}

TEST_F(ColoursTest, LegendDesign) {
    start();
    mnuLegend_Click();
    FrmLegend& l = frmLegend();
    EXPECT_EQ(l.widget()->windowTitle(), "Legend");
    EXPECT_EQ(l.lblTitle->caption(), "FORM TITLES");
    const QStringList captions = {
        "Alarm Clock will not trip for hours.",     "Under 8 minutes till Alarm Clock trips.",
        "Under 52 minutes till Alarm Clock trips.", "The Alarm has sounded for this event.",
        "24 Hour Alarm Clock has just passed.",     "d = days, h = hours, m = mins, s = seconds"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(l.lblColours[i]->caption(), captions[i]);
        // Labels step down by 480 twips and are 375 high: the first starts at 840, the sixth at
        // 840 + 5 * 480 = 3240.
        EXPECT_EQ(l.lblColours[i]->geometry(), QRect(px(480), px(840 + 480 * i), px(4575), px(375)));
        EXPECT_EQ(l.lblColours[i]->frameShape(), QFrame::Box);
    }
    // Seven is the title plus the six labels, so an input control added to the form would break
    // this count.
    EXPECT_EQ(l.widget()->findChildren<QWidget*>().size(), 7);  // nothing in it takes the focus
}

TEST_F(ColoursTest, ClosingTheLegendRunsTheClosingPatternOnEverySideWindow) {
    start();
    // The board's state and the frame's width are moved away from their usual values, so that the
    // closing pattern has something to restore.
    board().setWindowState(0);
    frame().setWidthTwips(9000);
    mnuLegend_Click();
    ignoreErrors([] { frmAbout().show(); });
    mnuColorCustomModify_Click();
    editor().txtCustomColours[1]->setText("255");
    editor().cmdShowLegend_Click();
    // Confirms that the unsaved 255 is in force before the close; without this the restored value
    // checked at the end would prove nothing.
    EXPECT_EQ(lngCustomColours02, 255);
    closeBox(frmLegend());
    EXPECT_FALSE(frmLegend.isLoaded());
    EXPECT_FALSE(frmAbout.isLoaded());
    EXPECT_FALSE(frmCustomColors.isLoaded());
    EXPECT_EQ(board().windowState(), 2);
    EXPECT_EQ(lngWindowState, 2);
    // Written as whole pixels turned back into twips, because a window's width cannot hold a
    // fraction of a pixel.
    EXPECT_EQ(frame().widthTwips(), px(12060) * kTwipsPerPixel);
    EXPECT_EQ(lngCustomColours02, 16777215);  // the editor's close put the stored colour back
    EXPECT_EQ(stored("strCustomColours02"), "16777215");
}

// ---- custom colour editor: design and opening --------------------------------------

TEST_F(ColoursTest, EditorDesignRowsTabOrderAndHelpText) {
    start();
    mnuColorCustomModify_Click();
    FrmCustomColors& e = editor();
    EXPECT_EQ(e.widget()->windowTitle(), "Custom Colors");
    // Maps a screen row to an array index. Row 1 shows index 7, the event description's
    // foreground, so from row 2 on the index is one less than the row: "Background" is row 2 and
    // index 1.
    const int screenOrder[8] = {0, 7, 1, 2, 3, 4, 5, 6};
    const QStringList captions = {"Foreground (titles and the counters)",
                                  "Event Description Foreground (not the title)",
                                  "Background",
                                  "Alarm Clock will not trip for hours.",
                                  "8 minutes till Alarm Clock trips.",
                                  "52 minutes till Alarm Clock trips.",
                                  "The Alarm has sounded for this event.",
                                  "24 Hour Alarm Clock has just passed."};
    std::vector<QWidget*> wantTabs;
    for (int row = 0; row < 8; ++row) {
        SCOPED_TRACE(row);
        const int k = screenOrder[row], top = px(120 + 600 * row);
        EXPECT_EQ(e.lblCustomColours[k]->caption(), captions[row]);
        EXPECT_EQ(e.lblCustomColours[k]->y(), top);
        EXPECT_EQ(e.txtCustomColours[k]->geometry(), QRect(px(2040), top, px(1335), px(375)));
        EXPECT_EQ(e.cmdColorPicker[k]->geometry(), QRect(px(3480), top, px(1095), px(330)));
        EXPECT_EQ(e.cmdColorPicker[k]->text(), "Color Picker");
        EXPECT_EQ(e.lblFillColor[k]->geometry(), QRect(px(4680), top, px(615), px(255)));
        // Eleven characters is exactly the length of the longest form, such as &H00C000C0&.
        EXPECT_EQ(e.txtCustomColours[k]->typingLimit(), 11);
        wantTabs.push_back(e.txtCustomColours[k]);
    }
    // The tab order runs down all eight boxes first, then down the eight pickers, and ends with
    // the three buttons, instead of going across each row.
    for (int k : screenOrder) wantTabs.push_back(e.cmdColorPicker[k]);
    for (QWidget* b : {e.cmdShowLegend, e.cmdApply, e.cmdClearForm}) wantTabs.push_back(b);
    // Qt's focus chain also holds labels and other widgets that Tab skips, so the walk goes on
    // until it meets one that accepts Tab. The chain is circular, and the boxes themselves
    // guarantee that it stops.
    auto nextTabStop = [](QWidget* w) {
        do w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        return w;
    };
    for (size_t i = 1; i < wantTabs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(nextTabStop(wantTabs[i - 1]), wantTabs[i]);
    }
    EXPECT_EQ(e.lblHelpTip->caption(),
              "HOW TO: You can enter values like: &H00C000C0& or its number 12583104. The internet has pallets for "
              "you to work with or try the built in Color Picker.");
    EXPECT_EQ(toolTipText(e.cmdApply), "Apply your changes.");
    EXPECT_EQ(toolTipText(e.cmdClearForm), "Clear writing box.");
    EXPECT_EQ(toolTipText(e.cmdShowLegend), "");
    EXPECT_EQ(backColor(e.cmdShowLegend), 0xC0FFFF);
    EXPECT_FALSE(e.cmdApply->icon().isNull());
}

TEST_F(ColoursTest, OpeningSwitchesToCustomLoadsTheStoredColoursAndPreviewsColourOne) {
    // Three stored forms are tried: hexadecimal text, a number with spaces around it, and null.
    // The box shows the first unchanged, the second trimmed to 255 and the third as empty, with a
    // swatch of 0.
    env->sql(
        "UPDATE tblprogramsetting SET strCustomColours01 = '&H00C000C0&', strCustomColours03 = ' 255 ', "
        "strCustomColours08 = NULL;");
    start();
    mnuLegend_Click();
    frame().mnuColorCustomModify->trigger();
    ASSERT_TRUE(frmCustomColors.isLoaded());
    EXPECT_FALSE(frmLegend.isLoaded());  // the switch to the custom scheme closed it
    EXPECT_TRUE(frame().mnuColorCustom->isChecked());
    EXPECT_FALSE(frame().mnuColorRegular->isChecked());
    EXPECT_EQ(intColorPick, 2);
    EXPECT_EQ(stored("intColorPick"), "2");
    FrmCustomColors& e = editor();
    const QStringList texts = {"&H00C000C0&", "16777215", "255", "65280", "65535", "255", "8454016", ""};
    const long values[8] = {0xC000C0, 0xFFFFFF, 0xFF, 0xFF00, 0xFFFF, 0xFF, 0x80FF80, 0};
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(e.txtCustomColours[k]->text(), texts[k]);
        EXPECT_EQ(backColor(e.lblFillColor[k]), values[k]);
    }
    EXPECT_EQ(lngCustomColours01, 0xC000C0);
    EXPECT_EQ(backColor(e.widget()), 0xC000C0);  // box 01 took the focus and previewed itself
    // With the custom scheme ticked it opens without a switch, and showing it
    // again only brings it forward.
    mnuLegend_Click();
    // An unsaved mark: if the menu loaded the editor again, the stored 16777215 would replace it.
    e.txtCustomColours[1]->setText("1");
    frame().mnuColorCustomModify->trigger();
    EXPECT_EQ(e.txtCustomColours[1]->text(), "1");
    EXPECT_TRUE(frmLegend.isLoaded());
    EXPECT_EQ(frame().mdiArea()->activeSubWindow(), subOf(e));
}

// ---- the colour texts ----------------------------------------------------------------

struct TextCase {
    const char* text;
    // The preview is more lenient than Apply. An empty text or "abc" previews as 0 but is no
    // colour, while 16777216, one above the largest colour, is refused by both.
    long preview;  // -1: the window refuses it and keeps its background
    bool colour;
    const char* stored;
};
// Four hexadecimal digits without the closing & read as a signed 16-bit number, so &HFFFF is -1;
// with it, &HFFFF& is 65535, which the Apply test uses as a valid colour. Accepted texts are
// stored as typed, apart from the outer spaces.
const std::vector<TextCase> kTexts = {
    {"12583104", 12583104, true, "12583104"},
    {"&H00C000C0&", 12583104, true, "&H00C000C0&"},
    {"&HC000C0", 12583104, true, "&HC000C0"},
    {"", 0, false, nullptr},
    {"abc", 0, false, nullptr},
    {"16777216", -1, false, nullptr},
    {"-1", -1, false, nullptr},
    {"&HFFFF", -1, false, nullptr},  // reads as -1
    {"&HFFFFFFFF&", -1, false, nullptr},
    {" 255 ", 255, true, "255"},
};

TEST_F(ColoursTest, ColourTextsPreviewCheckAndStore) {
    start();
    for (const auto& c : kTexts) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isColourText(c.text), c.colour);
        // Opened again for each case, because an accepted Apply closes the editor and the refused
        // branch closes it by hand.
        mnuColorCustomModify_Click();
        FrmCustomColors& e = editor();
        env->dialogs.shown.clear();
        TextBox* box = e.txtCustomColours[1];  // Background
        box->setText(c.text);
        // A marker colour that none of the texts stands for, so a refused preview can be told from
        // one that painted something.
        setBackColor(e.widget(), 0x123456);
        enter(box);
        const long shown = c.preview < 0 ? 0x123456 : c.preview;
        EXPECT_EQ(backColor(e.widget()), shown);
        // After a refused text the swatch is expected to show the marker too, although the test
        // never painted it there: Enter gives the swatch the window's background, whether or not
        // the text changed it.
        EXPECT_EQ(backColor(e.lblFillColor[1]), shown);
        e.cmdApply_Click();
        if (c.colour) {
            EXPECT_TRUE(env->dialogs.shown.empty());
            EXPECT_FALSE(frmCustomColors.isLoaded());
            EXPECT_EQ(stored("strCustomColours02"), c.stored);
            EXPECT_EQ(backColor(board().picBottom), lngNoNull(QString(c.stored)));
        } else {
            ASSERT_EQ(env->dialogs.shown.size(), 1u);
            // Compares the first line of the message alone, so the wording of any further lines is
            // left open.
            EXPECT_EQ(env->dialogs.shown[0].box.text.section('\n', 0, 0),
                      QString("\"Background\" holds \"%1\", which is not a colour.").arg(c.text));
            EXPECT_EQ(env->dialogs.shown[0].box.buttons, Buttons::Ok);
            EXPECT_TRUE(frmCustomColors.isLoaded());
            // The refused box gets the focus and keeps its text, so the user can correct it on the
            // spot.
            EXPECT_EQ(e.widget()->focusWidget(), box);
            EXPECT_EQ(box->text(), c.text);
            closeBox(e);
        }
    }
    // Texts that were refused stored nothing: the last stored one is in force.
    EXPECT_EQ(stored("strCustomColours02"), "255");
}

TEST_F(ColoursTest, EnterPreviewsWithAnyShiftStateOtherKeysAndTypingDoNot) {
    start();
    mnuColorCustomModify_Click();
    FrmCustomColors& e = editor();
    TextBox* box = e.txtCustomColours[2];
    box->setFocus(Qt::OtherFocusReason);
    // Set after the focus call, because a box that receives the focus previews itself and would
    // paint over the marker.
    setBackColor(e.widget(), 0x123456);
    box->clear();
    QTest::keyClicks(box, "255");
    QTest::keyClick(box, Qt::Key_Left);
    EXPECT_EQ(backColor(e.widget()), 0x123456);
    // Still the white loaded from the settings: typing changes neither the window nor the swatch
    // until Enter.
    EXPECT_EQ(backColor(e.lblFillColor[2]), 0xFFFFFF);
    enter(box, Qt::ShiftModifier);
    EXPECT_EQ(backColor(e.widget()), 255);
    EXPECT_EQ(backColor(e.lblFillColor[2]), 255);
    // The boxes keep their own colours over the preview.
    EXPECT_EQ(e.txtCustomColours[5]->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    box->setText("65280");
    QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(backColor(e.widget()), 65280);
}

TEST_F(ColoursTest, ButtonFocusTurnsTheBackgroundWhiteAndLeavesTheSwatches) {
    start();
    mnuColorCustomModify_Click();
    FrmCustomColors& e = editor();
    std::vector<Button*> buttons = {e.cmdShowLegend, e.cmdApply, e.cmdClearForm, e.cmdColorPicker[7]};
    for (Button* b : buttons) {
        SCOPED_TRACE(b->text().toStdString());
        setBackColor(e.widget(), 0x123456);
        b->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(backColor(e.widget()), 0xFFFFFF);
        EXPECT_EQ(backColor(e.lblFillColor[3]), 0xFF00);
        // Gives the focus back to a box, so that the next button's setFocus is a real change and
        // raises its event. The box previews itself on the way, which is why the marker is set
        // again at the top of the loop.
        e.txtCustomColours[0]->setFocus(Qt::TabFocusReason);
    }
}

TEST_F(ColoursTest, ChooserOpensOnTheLastPickAndOnItsDefaultInANewWindow) {
    start();
    mnuColorCustomModify_Click();
    // Answers for the chooser in the order of the clicks; -1 stands for Cancel.
    env->dialogs.colours = {0x123456, -1, 0x00AA00};
    QTest::mouseClick(editor().cmdColorPicker[2], Qt::LeftButton);
    EXPECT_EQ(editor().txtCustomColours[2]->text(), "1193046");
    EXPECT_EQ(backColor(editor().widget()), 0x123456);
    EXPECT_EQ(backColor(editor().lblFillColor[2]), 0x123456);
    // Cancel: nothing changes and nothing is shown.
    editor().txtCustomColours[7]->setText("5");
    QTest::mouseClick(editor().cmdColorPicker[7], Qt::LeftButton);
    // The typed 5 survives the cancelled chooser and is not previewed either, so the swatch stays
    // at 0.
    EXPECT_EQ(editor().txtCustomColours[7]->text(), "5");
    EXPECT_EQ(backColor(editor().lblFillColor[7]), 0);
    EXPECT_EQ(backColor(editor().widget()), 0xFFFFFF);  // the button took the focus
    QTest::mouseClick(editor().cmdColorPicker[0], Qt::LeftButton);
    EXPECT_EQ(editor().txtCustomColours[0]->text(), QString::number(0xAA00));
    closeBox(editor());
    mnuColorCustomModify_Click();
    QTest::mouseClick(editor().cmdColorPicker[1], Qt::LeftButton);
    // Where each chooser opened: at 0 first, then on the pick 0x123456, and on the same colour
    // again since Cancel does not replace it. The last one is in a new window and starts at 0,
    // although 0xAA00 was picked in the old one.
    EXPECT_EQ(env->dialogs.colourOpenedOn, (std::vector<long>{0, 0x123456, 0x123456, 0}));
    EXPECT_TRUE(env->dialogs.shown.empty());
    EXPECT_EQ(stored("strCustomColours01"), "0");  // picking stores nothing
}

// ---- Apply, Clear, closing --------------------------------------------------------

TEST_F(ColoursTest, ApplyStoresTheEightTextsSwitchesToCustomAndRepaintsTheBoard) {
    start();
    // Starts from another scheme, so that the switch to custom shows in the menu's check marks and
    // in the stored scheme.
    frame().mnuColorMatrix->trigger();
    mnuColorCustomModify_Click();
    FrmCustomColors& e = editor();
    // Every box gets a different value, so a text stored in the wrong field would show. The last
    // one has outer spaces, which must be gone in the file.
    const QStringList texts = {"&HFFFF&", "4194304", "1", "2", "3", "4", "5", " &H80FF& "};
    for (int k = 0; k < 8; ++k) e.txtCustomColours[k]->setText(texts[k]);
    booCheckAlarms = false;
    e.cmdApply->click();
    EXPECT_FALSE(frmCustomColors.isLoaded());
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        // Builds the field name with a two-digit number: k = 0 gives strCustomColours01 and k = 7
        // gives strCustomColours08.
        EXPECT_EQ(stored(QString("strCustomColours%1").arg(k + 1, 2, 10, QChar('0'))), texts[k].trimmed());
    }
    // The table has a ninth colour field that the editor has no box for, and Apply must leave it
    // alone.
    EXPECT_EQ(stored("strCustomColours09"), "0");
    EXPECT_EQ(stored("intColorPick"), "2");
    EXPECT_EQ(intColorPick, 2);
    EXPECT_FALSE(frame().mnuColorRegular->isChecked());
    EXPECT_FALSE(frame().mnuColorMatrix->isChecked());
    EXPECT_TRUE(frame().mnuColorCustom->isChecked());
    EXPECT_EQ(foreColor(board().txtCWDate[0]), 0xFFFF);
    EXPECT_EQ(backColor(board().picBottom), 0x400000);
    // Row 12 is the last one, so this shows that the repaint reached the end of the board.
    EXPECT_EQ(backColor(board().txtCWDetails[12]), 0x400000);
    EXPECT_EQ(foreColor(board().txtCWDetails[12]), 0x80FF);
    EXPECT_EQ(lngCustomColours03, 1);
    EXPECT_TRUE(booCheckAlarms);
    EXPECT_EQ(board().windowState(), 2);
    EXPECT_TRUE(env->dialogs.shown.empty());
}

TEST_F(ColoursTest, ClearEmptiesTheBoxesOnlyAndApplyThenIsRefused) {
    start();
    mnuColorCustomModify_Click();
    FrmCustomColors& e = editor();
    e.cmdClearForm->click();
    for (int k = 0; k < 8; ++k) EXPECT_EQ(e.txtCustomColours[k]->text(), "");
    EXPECT_EQ(backColor(e.lblFillColor[1]), 0xFFFFFF);
    // Clearing touches neither the swatches nor the colours in force, and as the refused Apply
    // writes nothing, the stored texts stay as well.
    EXPECT_EQ(lngCustomColours04, 0xFF00);
    e.cmdApply->click();
    ASSERT_EQ(env->dialogs.shown.size(), 1u);
    EXPECT_TRUE(env->dialogs.shown[0].box.text.startsWith("\"Foreground (titles and the counters)\" holds \"\""));
    EXPECT_EQ(e.widget()->focusWidget(), e.txtCustomColours[0]);
    EXPECT_EQ(stored("strCustomColours04"), "65280");
    EXPECT_EQ(lngCustomColours04, 0xFF00);
    EXPECT_TRUE(frmCustomColors.isLoaded());
}

TEST_F(ColoursTest, ShowLegendUsesTheUnsavedColoursAndClosingWithoutApplyPutsTheStoredOnesBack) {
    start();
    mnuColorCustomModify_Click();
    FrmCustomColors& e = editor();
    // Apply would refuse this text, but the legend does not check: it takes the value 0 and paints
    // its background black.
    e.txtCustomColours[1]->setText("abc");
    e.txtCustomColours[2]->setText("&H0000FF&");
    e.cmdShowLegend->click();
    ASSERT_TRUE(frmLegend.isLoaded());
    EXPECT_EQ(backColor(frmLegend().widget()), 0);  // "abc" shows as black
    EXPECT_EQ(backColor(frmLegend().lblColours[0]), 0xFF);
    EXPECT_EQ(stored("strCustomColours02"), "16777215");
    EXPECT_TRUE(frmCustomColors.isLoaded());
    closeBox(e);
    EXPECT_FALSE(frmCustomColors.isLoaded());
    EXPECT_FALSE(frmLegend.isLoaded());
    // Closing the editor loads the stored colours again, so neither the 0 from "abc" nor the 255
    // of colour 03 stays in force.
    EXPECT_EQ(lngCustomColours02, 0xFFFFFF);
    EXPECT_EQ(lngCustomColours03, 0xFFFFFF);
}

TEST_F(ColoursTest, ALoadThatStopsEarlyKeepsWhatItLoadedAndApplyThenStoresNothing) {
    // With eight digits this reads as a negative number, -256, which cannot be painted as a
    // colour.
    env->sql("UPDATE tblprogramsetting SET strCustomColours04 = '&HFFFFFF00';");
    start();
    mnuColorCustomModify_Click();
    ASSERT_EQ(env->dialogs.shown.size(), 1u);
    EXPECT_EQ(env->dialogs.shown[0].box.text, "subLoadProgramSettingCustomColours\n380\nInvalid property value");
    EXPECT_EQ(env->dialogs.shown[0].box.title, "ERROR");
    FrmCustomColors& e = editor();
    EXPECT_EQ(e.txtCustomColours[2]->text(), "16777215");
    // The boxes load in index order: 0 to 2 are filled, the fourth raises the error, and from
    // there on they stay empty.
    EXPECT_EQ(e.txtCustomColours[3]->text(), "");
    EXPECT_EQ(e.txtCustomColours[7]->text(), "");
    EXPECT_EQ(backColor(e.lblFillColor[3]), 0x80FF);  // still the design orange
    e.cmdApply_Click();
    ASSERT_EQ(env->dialogs.shown.size(), 2u);
    // Boxes 3 to 7 are all empty, yet the message names index 7. Apply checks in screen order,
    // where that box is in the second row.
    EXPECT_TRUE(env->dialogs.shown[1].box.text.startsWith("\"Event Description Foreground (not the title)\""));
    EXPECT_EQ(stored("strCustomColours04"), "&HFFFFFF00");
    // The box for this colour was empty, so the stored value shows that Apply checks everything
    // before it writes anything.
    EXPECT_EQ(stored("strCustomColours05"), "65535");
}

TEST_F(ColoursTest, WithoutASettingsRowApplyPutsTheTypedColoursInForceForTheRun) {
    start();
    // Deleted after the start, so the program is already running when the editor finds no row to
    // load.
    env->sql("DELETE FROM tblprogramsetting;");
    // A mark that must give way to 101, the text 100 + k typed into box 1.
    lngCustomColours02 = 7;
    mnuColorCustomModify_Click();
    FrmCustomColors& e = editor();
    EXPECT_EQ(e.txtCustomColours[1]->text(), "");
    for (int k = 0; k < 8; ++k) e.txtCustomColours[k]->setText(QString::number(100 + k));
    e.cmdApply_Click();
    EXPECT_TRUE(env->dialogs.shown.empty());
    // Apply does not create the missing row; the colours hold through the variables alone, and no
    // error box is shown.
    EXPECT_EQ(stored("strCustomColours01"), "<no row>");
    EXPECT_EQ(intColorPick, 2);
    EXPECT_EQ(lngCustomColours02, 101);
    EXPECT_EQ(backColor(board().picBottom), 101);
}

}  // namespace
