// Clearing the board and a row: a Yes/No question first unless questions
// are limited, then the rows emptied on the board only. The board counts as
// changed whenever a clear empties anything the save would store.

#include "board/frmchimewick.h"
#include "mainwindow/mdichimewick.h"
#include "platform/services.h"
#include "store/modvariables.h"

using namespace platform;

namespace {

bool confirmed(const char* text, const char* title) {
    if (mdiChimewick().mnuDonotAskAnyMoreQuestions->isChecked()) return true;
    return services().dialogs->message(
               {QString::fromLatin1(text), QString::fromLatin1(title), Buttons::YesNo, Icon::None}) == Answer::Yes;
}

}  // namespace

void FrmChimewick::cmdClearForm_Click() {
    bool goOn = false;
    ignoreErrors([&] {
        goOn = confirmed("You will lose any of your current work, are you sure?", "CLEAR THE FORM: ARE YOU SURE?");
    });
    if (!goOn) return;
    for (int i = 0; i < kRows; ++i) emptyRow(i);
}

void FrmChimewick::cmdClearRow_Click(int Index) {
    bool goOn = false;
    ignoreErrors([&] {
        goOn =
            confirmed("You will lose any changes you made to this row, are you sure?", "CLEAR THE ROW: ARE YOU SURE?");
    });
    if (!goOn) return;
    emptyRow(Index);
}

void FrmChimewick::emptyRow(int i) {
    // The date, time and description mark the board changed through their
    // change handlers; the hidden URL, the sound path and the marker have none.
    const bool hiddenStored =
        !txtWAVEFileNamePath[i]->text().isEmpty() || !txtURL[i]->text().isEmpty() || !lbl24[i]->isHidden();
    ignoreErrors([&] { txtWAVEFileNamePath[i]->setText(QString()); });
    ignoreErrors([&] {
        lblUrlToolTip[i]->setCaption(QStringLiteral("?"));
        setToolTipText(lblUrlToolTip[i], QStringLiteral("Reveals the URL description."));
    });
    ignoreErrors([&] { txtURL[i]->setText(QString()); });
    ignoreErrors([&] { lbl24[i]->hide(); });
    ignoreErrors([&] { txtCWDate[i]->setText(QString()); });
    ignoreErrors([&] { txtCWTime[i]->setText(QString()); });
    strCWDate[i].clear();
    strCWTime[i].clear();
    ignoreErrors([&] { lblCountDownHours[i]->setCaption(QString()); });
    ignoreErrors([&] { txtCWDetails[i]->setText(QString()); });
    ignoreErrors([&] { subResetDetailsBackColor(i); });
    if (hiddenStored) booDataChanged = true;
}
