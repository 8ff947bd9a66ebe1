#pragma once
// The program's pictures, drawn with QPainter at the sizes the board's
// buttons were laid out for. Button pictures have a transparent background
// so the button colour shows through.

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

namespace pictures {

// A picture of w x h pixels to draw on, transparent all over.
QImage transparentCanvas(int w, int h);

QPixmap soundButton();    // 16 x 21, a speaker with sound waves
QPixmap openUrlButton();  // 21 x 24, a globe
QPixmap editUrlButton();  // 11 x 28, an upright pencil, point down
QPixmap clearButton();    // 30 x 31, a red X
QPixmap loadButton();     // 104 x 54, a back arrow and the word "Revert"
QPixmap saveButton();     // 101 x 54, a disk and the word "Save"

// The row editors' picture buttons, 14 x 14 each, on a transparent ground.
QPixmap applyButton();         // a green tick
QPixmap clearWritingButton();  // an eraser
QPixmap defaultPathButton();   // the letter "D"
QPixmap soundTestButton();     // a speaker with a play triangle

// The About window's pictures, opaque.
QImage aboutPicture();   // 299 x 240, the alarm clock at sunrise
QImage olderPicture1();  // 123 x 169, an old pocket watch in sepia
QImage olderPicture2();  // 113 x 66, an old bell in sepia
QImage flagPicture();    // 150 x 88, the program's own flag (no country's)

// The alarm-clock face at one square size; windowIcon() holds it at 16, 24,
// 32, 48 and 64 pixels (24 is the program's own icon size).
QImage clockImage(int size);
QIcon windowIcon();

// Background pictures for the colour schemes: 0 regular, 1 matrix,
// 2 custom. Any other scheme gives a null image.
enum Scheme { Regular = 0, Matrix = 1, Custom = 2 };
inline constexpr QSize kBackgroundSize{800, 600};
QImage background(int scheme, QSize size = kBackgroundSize);

// The names writePictureFiles() writes, and nothing else.
QStringList pictureFileNames();
// Writes the three background BMPs and the 64 px icon PNG into dir (made
// when missing). Each file is written through a temporary file and renamed,
// so a failed write leaves the old file. On failure returns false and, when
// error is given, says which file failed.
bool writePictureFiles(const QString& dir, QString* error = nullptr);

}  // namespace pictures
