#pragma once
// The legend: what each row colour of the board means in the colour scheme
// in force. It paints itself from the shared colours every time it is
// activated and closes with the side-window closing pattern.

#include <array>

#include "platform/controls.h"
#include "platform/forms.h"

class FrmLegend : public platform::Form {
public:
    FrmLegend();
    void formGotFocus() override;
    void formUnload() override;
    void Form_GotFocus();
    void Form_Unload();

    platform::Label* lblTitle;
    std::array<platform::Label*, 6> lblColours{};
};

extern platform::FormInstance<FrmLegend> frmLegend;
