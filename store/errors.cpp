// The error box of the program's handlers, and the rule that one failure met
// by several steps of one user action is reported once.

#include "store/errors.h"

#include <QList>
#include <utility>

#include "platform/services.h"

namespace {
int actionDepth = 0;
QList<std::pair<int, QString>> reportedInAction;
}  // namespace

OneBoxPerFailure::OneBoxPerFailure() {
    ++actionDepth;
}

OneBoxPerFailure::~OneBoxPerFailure() {
    if (--actionDepth == 0) reportedInAction.clear();
}

QString errorText(const QString& proc, const platform::RuntimeError& e) {
    return proc + QLatin1Char('\n') + QString::number(e.number()) + QLatin1Char('\n') + e.description();
}

void showError(const QString& proc, const platform::RuntimeError& e, bool titled) {
    platform::Dialogs* dialogs = platform::services().dialogs;
    if (!dialogs) return;
    if (actionDepth > 0) {
        const std::pair<int, QString> failure{e.number(), e.description()};
        if (reportedInAction.contains(failure)) return;
        reportedInAction.append(failure);
    }
    dialogs->message({errorText(proc, e), titled ? QStringLiteral("ERROR") : QString(), platform::Buttons::Ok,
                      platform::Icon::None});
}
