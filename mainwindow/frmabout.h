#pragma once
// The About window: its pictures, the three contact lines, the version line
// and the thanks line, with the small hidden extra on double-click and on a
// press of the flag. Closing it runs the side-window closing pattern.

#include <QString>
#include <array>

#include "platform/controls.h"
#include "platform/forms.h"

class FrmAbout : public platform::Form {
public:
    FrmAbout();
    void formLoad() override;
    void formUnload() override;
    QWidget* picHoldAbout;
    platform::Label* picMoravelle;
    platform::Label* picOlderMoravelle1;
    platform::Label* picOlderMoravelle2;
    platform::Label* picCanadaFlag;
    std::array<platform::Label*, 5> lblAboutBox{};
    platform::Label* lblEgg;
    void lblAboutBox_DblClick(int Index);
    void picCanadaFlag_MouseDown();
};

extern platform::FormInstance<FrmAbout> frmAbout;

// "Version: <stored version> [EXE: <major>.<minor><revision>]": the minor and
// the revision number follow each other with no separator.
QString strAboutVersionLine(const QString& storedVersion, int major, int minor, int revision);

// The Help menu's "About": shows the About window, not modal.
void mnuAbout_Click();
