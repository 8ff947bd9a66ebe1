#pragma once
// What the two row editors share: a one-strip window over the board with the
// row number label, the writing box, Apply and Clear, and the closing
// pattern on unload. An editor knows its row only through the number label.

#include <QPixmap>
#include <functional>

#include "platform/controls.h"
#include "platform/forms.h"

class RowEditor : public platform::Form {
public:
    platform::Label* lblintIndex;
    platform::Button* cmdApply;
    platform::Button* cmdClearForm;

    // The row of the number label, 0 to 12; -1 when the label does not read
    // back as a row number 1 to 13 (the row is then left alone).
    int editedRow() const;
    void formUnload() override;

protected:
    RowEditor(const char* name, const QString& caption, int widthTwips);
    // The writing box, limited to 200 typed characters (text set from code
    // is never cut).
    platform::TextBox* makeBox();
    // A picture button on the strip; backColor < 0 keeps the button face.
    platform::Button* addButton(int leftTwips, int widthTwips, const QPixmap& picture, long backColor, const char* tip);
    // Places the window over the board; its close box runs `unload`.
    void placeOverBoard(std::function<void()> unload);
};
