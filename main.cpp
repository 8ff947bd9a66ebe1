// The program: the frame window is the start-up object.

#include <QApplication>

#include "mainwindow/mdichimewick.h"
#include "platform/services.h"
#include "resources/pictures.h"

int main(int argc, char** argv) {
    platform::prepareWindowSystem();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("chimewick"));
    QApplication::setWindowIcon(pictures::windowIcon());
    QApplication::setQuitOnLastWindowClosed(false);  // hiding into the tray is no exit
    // A steady caret: the only wake-up while idling is the clock's second.
    QApplication::setCursorFlashTime(0);
    platform::installRealServices();
    mdiChimewick();  // its load event is the whole start-up
    return app.exec();
}
