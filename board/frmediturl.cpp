// The URL editor window: its design and its handlers.

#include "board/frmediturl.h"

#include "board/frmchimewick.h"
#include "resources/pictures.h"
#include "store/conversions.h"
#include "store/modvariables.h"

using namespace platform;

// Edits the URL text of one board row. Apply reads the row from editedRow(), writes the text to
// that row's hidden box and marker on the board, sets booDataChanged and closes the window; the
// clear button empties only the writing box.
platform::FormInstance<FrmEditURL> frmEditURL;

FrmEditURL::FrmEditURL() : RowEditor("frmEditURL", QStringLiteral("Editing URL Row:"), 10020) {
    txtEditURL = makeBox();
    cmdApply = addButton(8625, 570, pictures::applyButton(), 0x80FF80, "Apply your changes.");
    cmdClearForm = addButton(9210, 570, pictures::clearWritingButton(), 0x8080FF, "Clear writing box.");
    setTabOrder(widget(), {txtEditURL, cmdApply, cmdClearForm});

    cmdApply->onClick = [this] { cmdApply_Click(); };
    cmdClearForm->onClick = [this] { cmdClearForm_Click(); };
    txtEditURL->onKeyUp = [this](int code, int shift) { txtEditURL_KeyUp(code, shift); };
    placeOverBoard([] { frmEditURL.unload(); });
}

void FrmEditURL::cmdApply_Click() {
    const int i = editedRow();
    booDataChanged = true;
    QString s;
    ignoreErrors([&] { s = strNoNull(Variant(txtEditURL->text())); });
    // A negative index means there is no row to write to; the window then just closes.
    if (i >= 0) {
        ignoreErrors([&] {
            Label* marker = frmChimewick().lblUrlToolTip[i];
            setToolTipText(marker, s.isEmpty() ? QStringLiteral("Reveals the URL description.") : s);
            marker->setCaption(s.isEmpty() ? QStringLiteral("?") : QStringLiteral("!"));
        });
        ignoreErrors([&] { frmChimewick().txtURL[i]->setText(s); });
    }
    // From here on nothing of this object is used: unloading may destroy it, so these last steps
    // capture nothing and go through the global instances.
    ignoreErrors([] { frmEditURL.unload(); });
    ignoreErrors([] { frmChimewick().show(); });
}

void FrmEditURL::cmdClearForm_Click() {
    txtEditURL->setText(QString());
}

void FrmEditURL::txtEditURL_KeyUp(int KeyCode, int) {
    if (KeyCode == 13) ignoreErrors([this] { cmdApply_Click(); });
}
