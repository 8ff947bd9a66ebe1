#pragma once
// The custom colour editor: the eight custom colours as colour texts, typed
// or picked in the colour chooser, previewed in the window and a swatch,
// shown in the legend, and stored by Apply only when every box holds a colour.

#include <array>

#include "platform/controls.h"
#include "platform/forms.h"

class FrmCustomColors : public platform::Form {
public:
    FrmCustomColors();
    void formLoad() override;
    void formUnload() override;

    // Every array is indexed by colour number NN - 1 (colour 08 is index 7,
    // although its row stands second from the top).
    std::array<platform::Label*, 8> lblCustomColours{};
    std::array<platform::TextBox*, 8> txtCustomColours{};
    std::array<platform::Button*, 8> cmdColorPicker{};
    std::array<platform::Label*, 8> lblFillColor{};
    platform::Label* lblHelpTip;
    platform::Button *cmdShowLegend, *cmdApply, *cmdClearForm;
    // The chooser's current colour: the colour picked last in this window.
    long cdColorPickerColor = 0;

    void subLoadProgramSettingCustomColours();
    void cmdColorPicker_Click(int Index);
    void txtCustomColours_KeyUp(int Index, int KeyCode, int Shift);
    void txtCustomColours_GotFocus(int Index);
    // Apply, Clear, the pickers and "Show Current Legend" taking the focus.
    void button_GotFocus();
    void cmdShowLegend_Click();
    void cmdApply_Click();
    void cmdClearForm_Click();

private:
    void preview(int Index);
};

extern platform::FormInstance<FrmCustomColors> frmCustomColors;
