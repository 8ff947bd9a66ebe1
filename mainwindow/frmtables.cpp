/*
 * Builds a fixed sheet that shows the columns of tblProgramSetting and tblChimewick side by side,
 * with the unused ones in red. The texts are typed in here and nothing is read from the database,
 * so a change to a table has to be repeated by hand. The constructor makes both lists with one
 * helper, sets them in a grid above a red note, and places the result in the main window's MDI
 * area.
 */
#include "mainwindow/frmtables.h"

#include <QGroupBox>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "mainwindow/mdichimewick.h"
#include "platform/controls.h"

using namespace platform;

platform::FormInstance<FrmTables> frmTables;

namespace {
// The flag in each pair marks an unused column and turns its line red. The box belongs to parent
// and the labels to the box, so Qt deletes them together.
QGroupBox* panel(QWidget* parent, const char* title, const std::vector<std::pair<const char*, bool>>& lines) {
    auto* box = new QGroupBox(QString::fromLatin1(title), parent);
    auto* lay = new QVBoxLayout(box);
    for (const auto& [text, unused] : lines) {
        auto* l = new Label(box);
        l->setCaption(QString::fromLatin1(text));
        if (unused) setForeColor(l, 0xFF);
        lay->addWidget(l);
    }
    return box;
}
}  // namespace

FrmTables::FrmTables() : Form("frmTables", new QWidget()) {
    QWidget* w = widget();
    w->setWindowTitle(QStringLiteral("Table Design"));
    auto* left = panel(w, "tblProgramSetting",
                       {{"lngprogramsettingid", false},
                        {"booAlarmPopupForm", false},
                        {"booSound", false},
                        {"booTimeRow", false},
                        {"booMinimizeToTray", false},
                        {"intSoundAlarmTimes", false},
                        {"intColorPick", false},
                        {"booDonotAskAnyMore", false},
                        {"strVersion (text 10)", false},
                        {"strCustomColours01 (text 15)", false},
                        {"...", false},
                        {"strCustomColours08 (text 15)", false},
                        {"strCustomColours09 (text 15)", true},
                        {"strCustomColours10 (text 15)", true},
                        {"intRemaingLowerMinutes", false},
                        {"intRemaingHigherMinutes", false}});
    auto* right = panel(w, "tblChimewick",
                        {{"lngchimewickid", false},
                         {"strSecondsCountDown (text 20)", true},
                         {"strWAVEFileNamePath (text 220)", false},
                         {"strURL (text 220)", false},
                         {"dtchimewickhhnn", false},
                         {"strchimewick (description)", false},
                         {"dtchimewickmmmddyyyy", false},
                         {"strRepeatTheTimeDDHHMM (text 8)", true}});
    auto* foot = new Label(w);
    foot->setCaption(QStringLiteral("RED means its in the database but not in use."));
    setForeColor(foot, 0xFF);
    auto* grid = new QGridLayout(w);
    grid->addWidget(left, 0, 0);
    // The right list has 8 lines against 16 on the left; aligned to the top, its box keeps its own
    // height instead of being stretched.
    grid->addWidget(right, 0, 1, Qt::AlignTop);
    grid->addWidget(foot, 1, 0, 1, 2);
    // addSubWindow wraps w in a frame of its own, and it is this frame, not w, that is set as the
    // form's frame widget.
    auto* sub = mdiChimewick().mdiArea()->addSubWindow(w);
    setFrameWidget(sub);
}
