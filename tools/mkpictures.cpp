// Draws the program's background pictures and icon into the program folder:
//   mkpictures <folder>
// Only the files pictures::pictureFileNames() lists are written.
#include <QGuiApplication>
#include <cstdio>

#include "resources/pictures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkpictures <folder>\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    QString error;
    if (!pictures::writePictureFiles(QString::fromLocal8Bit(argv[1]), &error)) {
        std::fprintf(stderr, "mkpictures: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
