// The custom colour editor: design, loading, picking, previewing, the legend,
// Apply, Clear and closing. Apply stores the eight texts through the settings
// row's fields, and only when every box holds a colour text.

#include "colours/frmcustomcolors.h"

#include <QApplication>
#include <QPalette>

#include "board/frmchimewick.h"
#include "colours/colourmenus.h"
#include "colours/colourtext.h"
#include "colours/frmlegend.h"
#include "mainwindow/mdichimewick.h"
#include "platform/services.h"
#include "resources/editorpictures.h"
#include "store/conversions.h"
#include "store/errors.h"
#include "store/modvariables.h"
#include "store/settings.h"
#include "store/sidewindows.h"

using namespace platform;

// The one instance of the editor: the menu item shows it and the close box unloads it, both
// through this name.
platform::FormInstance<FrmCustomColors> frmCustomColors;

namespace {

// Colour indices (NN - 1) from the top of the window down.
constexpr int kScreenOrder[8] = {0, 7, 1, 2, 3, 4, 5, 6};

// Indexed by colour, not by place on the screen: "Event Description Foreground" is entry 7 but
// stands second from the top, because kScreenOrder[1] is 7.
const char* const kCaptions[8] = {
    "Foreground (titles and the counters)", "Background",
    "Alarm Clock will not trip for hours.", "8 minutes till Alarm Clock trips.",
    "52 minutes till Alarm Clock trips.",   "The Alarm has sounded for this event.",
    "24 Hour Alarm Clock has just passed.", "Event Description Foreground (not the title)"};

// Lets the loops below read and write eight separate variables by index. k must be 0 to 7, as it
// is not checked. The array is local, but the pointers in it lead to module variables, so the
// result stays valid after the return.
int32_t* moduleColour(int k) {
    int32_t* colours[8] = {&lngCustomColours01, &lngCustomColours02, &lngCustomColours03, &lngCustomColours04,
                           &lngCustomColours05, &lngCustomColours06, &lngCustomColours07, &lngCustomColours08};
    return colours[k];
}

// The index counts from 0 and the fields from 01: 0 gives strCustomColours01 and 7 gives
// strCustomColours08.
QString fieldName(int k) {
    return QStringLiteral("strCustomColours%1").arg(k + 1, 2, 10, QLatin1Char('0'));
}

// Reads the button's size, so the button must be placed first. The picture keeps its proportions
// within a box four pixels smaller each way.
void setPicture(Button* b, const QPixmap& pm) {
    const QPixmap fitted = pm.scaled(b->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    b->setIcon(QIcon(fitted));
    b->setIconSize(fitted.size());
}

}  // namespace

// Builds the controls without any stored colours; formLoad fills those in. The control arrays are
// indexed by colour, so k means the same in the boxes, swatches, module colours and table fields,
// whatever the screen order.
FrmCustomColors::FrmCustomColors() : Form("frmCustomColors", new QWidget()) {
    QWidget* w = widget();
    w->setWindowTitle(QStringLiteral("Custom Colors"));
    w->resize(px(5430), px(6165));
    setVbFont(w, QStringLiteral("Arial"), 8.25);
    const long window = toVb(QApplication::palette().color(QPalette::Base));
    setBackColor(w, window);

    for (int row = 0; row < 8; ++row) {
        const int k = kScreenOrder[row];
        // Rows are 600 twips apart, so the last one starts at 4320 and its caption ends at 4815,
        // above the help text at 4920.
        const int top = 120 + 600 * row;
        auto* caption = make<Label>(w, 120, top, 1815, 495);
        caption->setCaption(QString::fromLatin1(kCaptions[k]));
        caption->setWordWrap(true);
        caption->setOpaque(true);
        setForeColor(caption, 0xC000C0);
        setBackColor(caption, window);
        lblCustomColours[k] = caption;

        auto* box = make<TextBox>(w, 2040, top, 1335, 375);
        // Eleven characters are just enough for the longest colour text, such as &H00C000C0&.
        box->setTypingLimit(11);
        // Its own colours, so the window's preview background never shows in it.
        setBackColor(box, window);
        setForeColor(box, toVb(QApplication::palette().color(QPalette::Text)));
        // k is captured by value, so each box keeps reporting its own index after the loop has
        // moved on.
        box->onKeyUp = [this, k](int code, int shift) { txtCustomColours_KeyUp(k, code, shift); };
        box->onGotFocus = [this, k] { txtCustomColours_GotFocus(k); };
        txtCustomColours[k] = box;

        auto* picker = make<Button>(w, 3480, top, 1095, 330);
        picker->setText(QStringLiteral("Color Picker"));
        setBackColor(picker, 0xFFC0C0);
        picker->onClick = [this, k] { cmdColorPicker_Click(k); };
        picker->onGotFocus = [this] { button_GotFocus(); };
        cmdColorPicker[k] = picker;

        auto* swatch = make<Label>(w, 4680, top, 615, 255);
        swatch->setOpaque(true);
        setBackColor(swatch, 0x80FF);
        lblFillColor[k] = swatch;
    }

    lblHelpTip = make<Label>(w, 120, 4920, 3015, 1095);
    lblHelpTip->setDesignCaption(
        QStringLiteral("HOW TO: You can enter values like: &&H00C000C0&& or its number 12583104. The internet has "
                       "pallets for you to work with or try the built in Color Picker."));
    lblHelpTip->setWordWrap(true);
    lblHelpTip->setOpaque(true);
    setBackColor(lblHelpTip, window);

    cmdShowLegend = make<Button>(w, 3480, 4920, 1815, 570);
    cmdShowLegend->setText(QStringLiteral("Show Current Legend"));
    setBackColor(cmdShowLegend, 0xC0FFFF);
    cmdApply = make<Button>(w, 3480, 5640, 735, 375);
    setBackColor(cmdApply, 0x80FF80);
    setPicture(cmdApply, pictures::applyTick());
    setToolTipText(cmdApply, QStringLiteral("Apply your changes."));
    cmdClearForm = make<Button>(w, 5040, 5640, 255, 375);
    setBackColor(cmdClearForm, 0x8080FF);
    setPicture(cmdClearForm, pictures::clearCross());
    setToolTipText(cmdClearForm, QStringLiteral("Clear writing box."));
    cmdShowLegend->onClick = [this] { cmdShowLegend_Click(); };
    cmdApply->onClick = [this] { cmdApply_Click(); };
    cmdClearForm->onClick = [this] { cmdClearForm_Click(); };
    for (Button* b : {cmdShowLegend, cmdApply, cmdClearForm}) b->onGotFocus = [this] { button_GotFocus(); };

    // Tab runs down all the boxes, then down all the pickers, and then to the three lower buttons.
    // Both runs use the screen order, since the index order would jump from the first row to the
    // third.
    std::vector<QWidget*> order;
    for (int k : kScreenOrder) order.push_back(txtCustomColours[k]);
    for (int k : kScreenOrder) order.push_back(cmdColorPicker[k]);
    for (QWidget* b : {cmdShowLegend, cmdApply, cmdClearForm}) order.push_back(b);
    setTabOrder(w, order);

    // The close box unloads through the shared instance, so the callback holds no pointer to this
    // window.
    addSideWindow(mdiChimewick().mdiArea(), *this, 6000, 435, [] { frmCustomColors.unload(); });
}

void FrmCustomColors::formLoad() {
    subLoadProgramSettingCustomColours();
}

void FrmCustomColors::formUnload() {
    sideWindowClosing(true);
}

// Loads from the first settings record, also overwriting the module colours, so values that Show
// Current Legend put there without Apply are replaced when the editor loads again. An empty table
// leaves colours, swatches and boxes as they are.
void FrmCustomColors::subLoadProgramSettingCustomColours() {
    try {
        auto rs = MyDB()->openRecordset(QStringLiteral("tblprogramsetting"), RecordsetKind::Snapshot);
        if (rs->eof()) return;
        rs->moveFirst();
        for (int k = 0; k < 8; ++k) {
            *moduleColour(k) = lngNoNull(rs->field(fieldName(k)));
            setBackColor(lblFillColor[k], acceptedColour(*moduleColour(k)));
            // The box gets the stored text and not the number, so a colour written as "&H" text is
            // shown in that form.
            txtCustomColours[k]->setText(strNoNull(rs->field(fieldName(k))));
        }
        rs->close();
    } catch (const RuntimeError& e) {
        showError(QStringLiteral("subLoadProgramSettingCustomColours"), e, true);
    }
}

// Cancelling returns before anything changes. A chosen colour goes into the box as decimal text
// and is shown at once, but the module colour and the table wait for Apply. It is also remembered
// as the dialog's next starting colour.
void FrmCustomColors::cmdColorPicker_Click(int Index) {
    long chosen = 0;
    if (!services().dialogs->chooseColour(cdColorPickerColor, chosen)) return;
    cdColorPickerColor = chosen;
    txtCustomColours[Index]->setText(QString::number(chosen));
    setBackColor(widget(), chosen);
    setBackColor(lblFillColor[Index], chosen);
}

// Shows the box's text as a colour without storing it. The swatch copies the window's background
// instead of reading the text again, so the two agree even when the first step fails.
void FrmCustomColors::preview(int Index) {
    ignoreErrors([&] { setBackColor(widget(), acceptedColour(lngNoNull(txtCustomColours[Index]->text()))); });
    ignoreErrors([&] { setBackColor(lblFillColor[Index], backColor(widget())); });
}

// Only Enter previews; other keys leave the colours alone while a text is half typed.
void FrmCustomColors::txtCustomColours_KeyUp(int Index, int KeyCode, int) {
    if (KeyCode == 13) preview(Index);
}

void FrmCustomColors::txtCustomColours_GotFocus(int Index) {
    preview(Index);
}

// Moving to a button ends the full-window preview; the swatches keep their colours.
void FrmCustomColors::button_GotFocus() {
    ignoreErrors([this] { setBackColor(widget(), 0xFFFFFF); });
}

void FrmCustomColors::cmdShowLegend_Click() {
    // The unsaved texts go into the module colours without the check that Apply makes, and the
    // table is not touched. Each is guarded separately, so one that fails keeps its old value and
    // the rest still follow.
    for (int k = 0; k < 8; ++k) ignoreErrors([&] { *moduleColour(k) = lngNoNull(txtCustomColours[k]->text()); });
    ignoreErrors([] { frmLegend().show(); });
}

// Works in a fixed order: check every box, take the values, write the settings record, close the
// side windows, then switch the board to the custom scheme. A refused text ends it before anything
// has changed.
void FrmCustomColors::cmdApply_Click() {
    // A text that is not a colour would be stored and read back as black.
    for (int k : kScreenOrder) {
        // The boxes are checked from the top of the window down, so the message names the highest
        // wrong one, which then gets the focus.
        const QString text = txtCustomColours[k]->text();
        if (isColourText(text)) continue;
        services().dialogs->message(
            {QStringLiteral("\"%1\" holds \"%2\", which is not a colour.\n"
                            "Type a number from 0 to 16777215, or &H and its hexadecimal digits, "
                            "like &H00C000C0&.")
                 .arg(lblCustomColours[k]->caption(), text),
             QStringLiteral("Custom Colors"), Buttons::Ok, Icon::None});
        txtCustomColours[k]->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        QString texts[8];
        for (int k = 0; k < 8; ++k) {
            // The record keeps the trimmed text, so "&H" notation survives; the module colours
            // take the number it reads as.
            texts[k] = strNoNull(txtCustomColours[k]->text());
            *moduleColour(k) = lngNoNull(txtCustomColours[k]->text());
        }
        {
            // The surrounding block ends the recordset's life before the UPDATE below calls MyDB
            // again.
            auto rs = MyDB()->openRecordset(QStringLiteral("tblprogramsetting"), RecordsetKind::Table);
            if (!rs->eof()) {
                rs->moveFirst();
                rs->edit();
                for (int k = 0; k < 8; ++k) rs->setField(fieldName(k), Variant(texts[k]));
                rs->update();
                rs->close();
            }
        }
        // Closes this window too; nothing below touches its controls.
        subUnloadOtherForms();
        auto& m = mdiChimewick();
        // Exactly one of the three scheme ticks may be set, and it must agree with intColorPick,
        // where 2 is the custom scheme.
        m.mnuColorRegular->setChecked(false);
        m.mnuColorMatrix->setChecked(false);
        m.mnuColorCustom->setChecked(true);
        intColorPick = 2;
        MyDB()->execute(QStringLiteral("UPDATE tblprogramsetting set intColorPick = 2;"));
        // Must follow the new intColorPick and module colours, so that the repaint works from the
        // scheme just applied.
        frmChimewick().subSetMainForeAndBackGroundColors();
        subSetMDIFormSize();
        booCheckAlarms = true;
    } catch (const RuntimeError& e) {
        showError(QStringLiteral("Err_subSetColorPicked"), e, true);
    }
}

// Empties only the boxes; swatches, module colours and the stored record stay. Apply then refuses
// until all eight are filled again, because an empty text is no colour.
void FrmCustomColors::cmdClearForm_Click() {
    for (TextBox* box : txtCustomColours) ignoreErrors([box] { box->clear(); });
}

void mnuColorCustomModify_Click() {
    OneBoxPerFailure action;
    ignoreErrors([] {
        if (!mdiChimewick().mnuColorCustom->isChecked()) mdiChimewick().mnuColorCustom_Click();
    });
    // Guarded apart from the scheme switch, so the editor still opens when that switch fails.
    ignoreErrors([] { frmCustomColors().show(); });
}
