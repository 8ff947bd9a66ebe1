#pragma once
// The About window: the contact lines, the version line and the thanks line.

#include <array>

#include "platform/controls.h"
#include "platform/forms.h"

class FrmAbout : public platform::Form {
public:
    FrmAbout();
    void formLoad() override;
    void formUnload() override;
    std::array<platform::Label*, 5> lblAboutBox{};
    platform::Label* lblEgg;
    QWidget* picMoravelle;
    QWidget* picOlderMoravelle1;
    QWidget* picOlderMoravelle2;
    QWidget* picCanadaFlag;
    void lblAboutBox_DblClick(int Index);
    void picCanadaFlag_MouseDown();
};

extern platform::FormInstance<FrmAbout> frmAbout;
