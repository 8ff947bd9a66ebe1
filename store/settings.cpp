/*
 * Reads the first row its query gives from tblprogramsetting and carries the values to menu items,
 * check boxes, the colour globals and callers that want a text. The readers that open the table
 * catch RuntimeError themselves, so a failed read reaches the caller as an empty or earlier text,
 * or as controls and colours left partly unchanged. The two name readers share lastReadName: a
 * successful read by either is what the quiet one falls back on.
 */
#include "store/settings.h"

#include "board/frmchimewick.h"
#include "mainwindow/mdichimewick.h"
#include "store/conversions.h"
#include "store/errors.h"
#include "store/modvariables.h"

using namespace platform;

namespace {

// Keeps the two menu items opposite and the box in step: with on false, onItem is unchecked,
// offItem is checked and the box holds 0.
void applyPair(bool on, QAction* onItem, QAction* offItem, CheckBox* box) {
    onItem->setChecked(on);
    offItem->setChecked(!on);
    box->setValue(on ? 1 : 0);
}

// The first settings row's text field, or the fallback without a row.
QString firstText(const char* sql, const char* field, const char* fallback) {
    auto rs = MyDB()->openRecordset(QString::fromLatin1(sql), RecordsetKind::Snapshot);
    QString text = QString::fromLatin1(fallback);
    // The fallback stands for an empty table only; a row that exists replaces it with whatever
    // text its field holds.
    if (!rs->eof()) {
        rs->moveFirst();
        text = rs->field(QString::fromLatin1(field)).text();  // a Null has no text: an error
        rs->close();
    }
    return text;
}

// A failed read gives an empty text, not the fallback, so a caller can tell it from an empty
// table.
QString firstTextOrError(const char* proc, const char* sql, const char* field, const char* fallback) {
    try {
        return firstText(sql, field, fallback);
    } catch (const RuntimeError& e) {
        showError(QString::fromLatin1(proc), e, true);
        return QString();
    }
}

const char* const kNameSql = "SELECT strprogramname FROM tblprogramsetting ORDER BY lngprogramsettingid;";
// Empty until a name has been read. It is assigned only after firstText has returned, so a read
// that throws leaves the earlier name in place.
QString lastReadName;

}  // namespace

bool settingIsOn(const Variant& v) {
    // The words another tool may have written for a flag, as the database
    // itself takes them when a flag is stored.
    const QString s = strNoNull(v);
    // The whole text must match, in any letter case. A value such as -1 matches no word and is on
    // through the number test below.
    for (const char* on : {"true", "yes", "on"})
        if (s.compare(QLatin1String(on), Qt::CaseInsensitive) == 0) return true;
    return dblNoNull(v) != 0;
}

// Each pair is applied as its field is read. An error at booSound therefore leaves the time row
// and popup pairs already changed, and the sound and tray pairs as they were.
void subApplyMDIProgramSettings() {
    try {
        auto rs = MyDB()->openRecordset(QStringLiteral("SELECT booTimeRow, booAlarmPopupForm, booSound, "
                                                       "booMinimizeToTray FROM tblprogramsetting ORDER BY "
                                                       "lngprogramsettingid;"),
                                        RecordsetKind::Snapshot);
        auto& m = mdiChimewick();
        auto& b = frmChimewick();
        if (!rs->eof()) {
            rs->moveFirst();
            applyPair(settingIsOn(rs->field(QStringLiteral("booTimeRow"))), m.mnuActivateTimeRow,
                      m.mnuDeactivateTimeRow, b.chkTimeRow);
            applyPair(settingIsOn(rs->field(QStringLiteral("booAlarmPopupForm"))), m.mnuPopupFormOn, m.mnuPopupFormOff,
                      b.chkShow);
            applyPair(settingIsOn(rs->field(QStringLiteral("booSound"))), m.mnuSoundOn, m.mnuSoundOff, b.chkSoundOnOff);
            applyPair(settingIsOn(rs->field(QStringLiteral("booMinimizeToTray"))), m.mnuMinimizedToTrayOn,
                      m.mnuMinimizedToTrayOff, b.chkMinimizeToTray);
            rs->close();
        } else {
            // Defaults for an empty table: time row and popup off, sound and tray on. The colour
            // items are set in this branch only; with a row they stay as they are.
            m.mnuColorRegular->setChecked(true);
            m.mnuColorMatrix->setChecked(false);
            m.mnuColorCustom->setChecked(false);
            applyPair(false, m.mnuActivateTimeRow, m.mnuDeactivateTimeRow, b.chkTimeRow);
            applyPair(false, m.mnuPopupFormOn, m.mnuPopupFormOff, b.chkShow);
            applyPair(true, m.mnuSoundOn, m.mnuSoundOff, b.chkSoundOnOff);
            applyPair(true, m.mnuMinimizedToTrayOn, m.mnuMinimizedToTrayOff, b.chkMinimizeToTray);
        }
    } catch (const RuntimeError& e) {
        showError(QStringLiteral("subApplyMDIProgramSettings"), e, true);
    }
}

QString subReturnChimewickVersion() {
    return firstTextOrError("subReturnChimewickVersion",
                            "SELECT strVersion FROM tblprogramsetting ORDER BY lngprogramsettingid;", "strVersion",
                            "1.00");
}

QString subReturnChimewickName() {
    try {
        lastReadName = firstText(kNameSql, "strprogramname", "Tockmere");
        return lastReadName;
    } catch (const RuntimeError& e) {
        showError(QStringLiteral("subReturnChimewickName"), e, true);
        return QString();
    }
}

// When no read has succeeded yet, the result is an empty text.
QString chimewickNameQuietly() {
    try {
        lastReadName = firstText(kNameSql, "strprogramname", "Tockmere");
    } catch (const RuntimeError&) {
    }
    return lastReadName;
}

void subGloballyLoadfrmChimewickColours() {
    int32_t* colours[] = {&lngCustomColours01, &lngCustomColours02, &lngCustomColours03, &lngCustomColours04,
                          &lngCustomColours05, &lngCustomColours06, &lngCustomColours07, &lngCustomColours08,
                          &lngCustomColours09, &lngCustomColours10};
    try {
        auto rs = MyDB()->openRecordset(QStringLiteral("tblprogramsetting"), RecordsetKind::Snapshot);
        // Without a row the ten globals keep the values they had.
        if (rs->eof()) return;
        rs->moveFirst();
        // The number is padded to two digits, so k = 0 reads strCustomColours01 and k = 9 reads
        // strCustomColours10. The order of the pointers above must match these numbers.
        for (int k = 0; k < 10; ++k)
            *colours[k] =
                lngNoNull(rs->field(QStringLiteral("strCustomColours%1").arg(k + 1, 2, 10, QLatin1Char('0'))));
        rs->close();
    } catch (const RuntimeError& e) {
        showError(QStringLiteral("subGloballyLoadfrmChimewickColours"), e, true);
    }
}
