#pragma once
// The URL editor of one row: shows the row's URL, and Apply (or Enter)
// writes the trimmed text back into the row with the "!" or "?" marker,
// marks the board as changed and closes.

#include "board/roweditor.h"

class FrmEditURL : public RowEditor {
public:
    FrmEditURL();
    platform::TextBox* txtEditURL;

    void cmdApply_Click();
    void cmdClearForm_Click();
    void txtEditURL_KeyUp(int KeyCode, int Shift);
};

extern platform::FormInstance<FrmEditURL> frmEditURL;
