// The notification-area icon on Qt's tray icon.

#include "platform/tray_qt.h"

#include <QApplication>

#include "platform/controls.h"

namespace platform {

QtTray::QtTray() {
    QObject::connect(&icon_, &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason r) {
        if (!onShellMessage) return;
        switch (r) {
            case QSystemTrayIcon::DoubleClick:
            case QSystemTrayIcon::Trigger:  // trays that report only one activation
                onShellMessage(515);
                break;
            case QSystemTrayIcon::Context:
                // The context menu set on the icon opens by itself.
                break;
            default:
                break;
        }
    });
}

bool QtTray::available() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool QtTray::add(const QString& tip) {
    if (icon_.isVisible()) return false;
    icon_.setIcon(QApplication::windowIcon());
    icon_.setToolTip(plainToolTip(tip));
    tip_ = tip;
    icon_.show();
    return true;
}

bool QtTray::remove() {
    if (!icon_.isVisible()) return false;
    icon_.hide();
    return true;
}

}  // namespace platform
