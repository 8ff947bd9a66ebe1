#pragma once
// The pictures of the custom colour editor's two command buttons, drawn
// with QPainter at the sizes the buttons were laid out for, on a
// transparent background so the button colour shows through.

#include <QPixmap>

namespace pictures {

QPixmap applyTick();   // 54 x 29, a green tick on a box
QPixmap clearCross();  // 30 x 31, a white cross on a red disc

}  // namespace pictures
