#pragma once
// The notification-area icon on Qt's tray icon. Its tip is shown exactly as
// given, never read as markup; a double click (or a tray's single
// activation) reports 515, and the context menu opens by itself.

#include <QSystemTrayIcon>

#include "platform/services.h"

namespace platform {

class QtTray : public Tray {
public:
    QtTray();
    bool available() const override;
    bool add(const QString& tip) override;
    bool remove() override;
    bool present() const override { return icon_.isVisible(); }
    QString tip() const override { return tip_; }
    QSystemTrayIcon& icon() { return icon_; }

private:
    QSystemTrayIcon icon_;
    QString tip_;
};

}  // namespace platform
