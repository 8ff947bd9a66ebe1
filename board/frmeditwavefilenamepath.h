#pragma once
// The sound-file editor of one row: shows the row's WAV path, fills in the
// default path, plays the path as a test, and Apply (or Enter) writes the
// trimmed text back into the row, marks the board as changed and closes.

#include "board/roweditor.h"

class FrmEditWAVEFileNamePath : public RowEditor {
public:
    FrmEditWAVEFileNamePath();
    platform::TextBox* txtEditWAVEFileNamePath;
    platform::Button* cmdDefaultPath;
    platform::Button* cmdSoundTest;

    void cmdApply_Click();
    void cmdClearForm_Click();
    void cmdDefaultPath_Click();
    void cmdSoundTest_Click();
    void txtEditWAVEFileNamePath_KeyUp(int KeyCode, int Shift);
};

extern platform::FormInstance<FrmEditWAVEFileNamePath> frmEditWAVEFileNamePath;
