// A row's sound, open-URL and edit-URL buttons: they open the row editors on
// the row, and open the row's URL in the browser when it is a web address.

#include "board/frmchimewick.h"
#include "board/frmediturl.h"
#include "board/frmeditwavefilenamepath.h"
#include "platform/services.h"
#include "platform/weburl.h"
#include "store/conversions.h"
#include "store/errors.h"

using namespace platform;

namespace {
// A row's control; an index outside the rows is the platform's subscript error.
template <class T>
T* rowControl(const std::array<T*, 13>& controls, int Index) {
    if (Index < 0 || Index >= int(controls.size()))
        throw RuntimeError(err::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    return controls[size_t(Index)];
}
}  // namespace

void FrmChimewick::cmdSoundRow_Click(int Index) {
    try {
        intSoundRow = int16_t(Index);
        auto& editor = frmEditWAVEFileNamePath();
        editor.show();
        editor.lblintIndex->setCaption(QString::number(Index + 1));
        editor.txtEditWAVEFileNamePath->setText(rowControl(txtWAVEFileNamePath, Index)->text());
    } catch (const RuntimeError& e) {
        showError(QStringLiteral("cmdSoundRow_Click"), e, true);
    }
}

void FrmChimewick::cmdEditURL_Click(int Index) {
    try {
        auto& editor = frmEditURL();
        editor.show();
        editor.lblintIndex->setCaption(QString::number(Index + 1));
        editor.txtEditURL->setText(rowControl(txtURL, Index)->text());
    } catch (const RuntimeError& e) {
        showError(QStringLiteral("cmdEditURL_Click"), e, true);
    }
}

void FrmChimewick::cmdOpenURL_Click(int Index) {
    try {
        const QString s = strNoNull(Variant(rowControl(txtURL, Index)->text()));
        if (s.isEmpty()) {
            cmdEditURL_Click(Index);
            return;
        }
        // Only a web address reaches the desktop: a file, a program or a
        // script named in the row is refused here.
        const QString web = webAddress(s);
        if (web.isEmpty())
            throw RuntimeError(err::InvalidCall,
                               QStringLiteral("Only web addresses (http or https) are opened. Not opened: ") + s);
        // The opener reports its end later: a failure then shows the same box.
        const QString notOpened = QStringLiteral("The desktop could not open the web address: ") + web;
        const bool started = services().url->open(web, [notOpened](const QString& cause) {
            showError(QStringLiteral("cmdOpenURL_Click"),
                      RuntimeError(err::CannotCreateObject, notOpened + QStringLiteral("\n") + cause), false);
        });
        if (!started) throw RuntimeError(err::CannotCreateObject, notOpened);
    } catch (const RuntimeError& e) {
        showError(QStringLiteral("cmdOpenURL_Click"), e, false);
    }
}
