// The row store: the 13 rows to and from the table tblchimewick.

#include "board/engine.h"
#include "board/frmchimewick.h"
#include "mainwindow/mdichimewick.h"
#include "platform/dates.h"
#include "platform/services.h"
#include "store/conversions.h"
#include "store/errors.h"
#include "store/modvariables.h"

using namespace platform;

void FrmChimewick::basLoadChimewicks(bool booAsk) {
    bool goOn = true;
    if (booAsk && booDataChanged && !mdiChimewick().mnuDonotAskAnyMoreQuestions->isChecked()) {
        goOn = services().dialogs->message({QStringLiteral("You will lose any of your current work, are you sure?"),
                                            QStringLiteral("UNDO and RELOAD PREVIOUS DATA: ARE YOU SURE?"),
                                            Buttons::YesNo, Icon::None}) == Answer::Yes;
    }
    try {
        if (goOn) {
            auto rs = MyDB()->openRecordset(QStringLiteral("SELECT * FROM tblchimewick ORDER BY lngchimewickid;"),
                                            RecordsetKind::Snapshot);
            for (int i = 0; i < 13; ++i) {
                lblCountDownHours[i]->setCaption(QString());
                if (const auto b = engine::schemeBackground(intColorPick)) setBackColor(txtCWDetails[i], *b);
                if (!rs->eof()) {
                    const QString dateText = strNoNull(rs->field(QStringLiteral("dtchimewickmmmddyyyy")));
                    const QString url = strNoNull(rs->field(QStringLiteral("strURL")));
                    txtURL[i]->setText(url);
                    if (url.isEmpty()) {
                        lblUrlToolTip[i]->setCaption(QStringLiteral("?"));
                        setToolTipText(lblUrlToolTip[i], QStringLiteral("Reveals the URL description."));
                    } else {
                        lblUrlToolTip[i]->setCaption(QStringLiteral("*"));
                        setToolTipText(lblUrlToolTip[i], url);
                    }
                    txtWAVEFileNamePath[i]->setText(strNoNull(rs->field(QStringLiteral("strWAVEFileNamePath"))));
                    txtCWDate[i]->setText(dates::formatDateText(dateText));
                    const QString timeText = strNoNull(rs->field(QStringLiteral("dtchimewickhhnn")));
                    txtCWTime[i]->setText(timeText.isEmpty() ? QString() : dates::formatTimeText(timeText));
                    // The marker follows what the boxes show: a stored time that
                    // does not read as one loads as an empty, inactive time.
                    const QString shownTime = txtCWTime[i]->text();
                    if (dates::isDate(txtCWDate[i]->text()))
                        lbl24[i]->hide();
                    else if (!shownTime.isEmpty() && shownTime.contains(QLatin1Char(':')))
                        lbl24[i]->show();
                    txtCWDetails[i]->setText(strNoNull(rs->field(QStringLiteral("strchimewick"))));
                    rs->moveNext();
                } else {
                    txtCWDate[i]->setText(QString());
                    txtCWTime[i]->setText(QString());
                    txtCWDetails[i]->setText(QString());
                    lbl24[i]->hide();
                }
                strCWDate[i] = txtCWDate[i]->text();
                strCWTime[i] = txtCWTime[i]->text();
                noteCommitted(i);
            }
            rs->close();
        }
        // Rows kept after a No are still unsaved changes.
        booDataChanged = goOn ? false : booDataChanged;
        txtJumpDay_DblClick();
        txtJumpHour_DblClick();
        txtJumpMinutes_DblClick();
        booCheckAlarms = true;
    } catch (const RuntimeError& e) {
        showError(QStringLiteral("basLoadChimewicks"), e, false);
    }
}

bool FrmChimewick::basSaveChimewicks() {
    // What is stored is what the board shows: a date or time box still being
    // edited (a menu choice takes no focus) commits first, by its own rules.
    for (int i = 0; i < 13; ++i) {
        if (txtCWDate[i]->text() != strCWDate[i]) txtCWDate_LostFocus(i);
        if (txtCWTime[i]->text() != strCWTime[i]) txtCWTime_LostFocus(i);
    }
    // One connection and one transaction: the delete and the 13 records
    // land together or not at all. The first step that fails shows its box
    // and ends the save: what follows would only meet the same cause (a full
    // disk, a file that cannot be opened), and the transaction throws away
    // what went before. The board and its unsaved state stay as they were.
    const bool changedBefore = booDataChanged;
    bool ok = true;
    auto step = [&](auto&& f) {
        if (!ok) return;
        try {
            f();
        } catch (const RuntimeError& e) {
            ok = false;
            showError(QStringLiteral("basSaveChimewicks"), e, false);
        }
    };
    booDataChanged = false;
    std::unique_ptr<Database> db;
    step([&] { db = MyDB(); });
    // Without its transaction (another program holds the file) the save
    // would write step by step: it changes nothing instead.
    step([&] { db->beginTrans(); });
    step([&] { db->execute(QStringLiteral("delete * from tblchimewick;")); });
    std::unique_ptr<Recordset> rs;
    step([&] { rs = db->openRecordset(QStringLiteral("tblchimewick"), RecordsetKind::Table); });
    for (int i = 0; i < 13; ++i) {
        lblCountDownHours[i]->setCaption(QString());
        step([&] {
            rs->addNew();
            const QString date = txtCWDate[i]->text();
            if (dates::isDate(strNoNull(Variant(date))))
                rs->setField(QStringLiteral("dtchimewickmmmddyyyy"), Variant(strNoNull(Variant(date))));
            if (!txtCWTime[i]->text().isEmpty())
                rs->setField(QStringLiteral("dtchimewickhhnn"), Variant(strNoNull(Variant(txtCWTime[i]->text()))));
            if (!txtCWDetails[i]->text().isEmpty())
                rs->setField(QStringLiteral("strchimewick"), Variant(strNoNull(Variant(txtCWDetails[i]->text()))));
            rs->setField(QStringLiteral("booRepeat"), Variant(!lbl24[i]->isHidden()));
            rs->setField(QStringLiteral("strURL"), Variant(strNoNull(Variant(txtURL[i]->text()))));
            rs->setField(QStringLiteral("strWAVEFileNamePath"),
                         Variant(strNoNull(Variant(txtWAVEFileNamePath[i]->text()))));
            rs->update();
        });
    }
    step([&] { rs->close(); });
    step([&] { db->commitTrans(); });
    if (!ok) {
        rs.reset();
        if (db) {
            try {
                db->rollback();
            } catch (const RuntimeError&) {
            }
        }
        booDataChanged = changedBefore;  // nothing was stored
    }
    booCheckAlarms = true;
    return ok;
}

void FrmChimewick::cmdLoad_Click() {
    basLoadChimewicks(true);
    lngWindowState = 0;
    booCheckAlarms = true;
}

void FrmChimewick::cmdSave_Click() {
    // After a failed save the board keeps the rows the user just typed.
    if (basSaveChimewicks()) basLoadChimewicks(false);
    lngWindowState = 0;
    booCheckAlarms = true;
}
