#include <QApplication>
#include "platform/services.h"
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::installRealServices();
    return 0;
}
