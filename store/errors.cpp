#include "store/errors.h"

#include "platform/services.h"

QString errorText(const QString& proc, const platform::RuntimeError& e) {
    return proc + QLatin1Char('\n') + QString::number(e.number()) + QLatin1Char('\n') + e.description();
}

void showError(const QString& proc, const platform::RuntimeError& e, bool titled) {
    platform::Dialogs* dialogs = platform::services().dialogs;
    if (!dialogs) return;
    dialogs->message({errorText(proc, e), titled ? QStringLiteral("ERROR") : QString(), platform::Buttons::Ok,
                      platform::Icon::None});
}
