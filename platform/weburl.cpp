// The web-address rule: which texts open in the browser, and as what.

#include "platform/weburl.h"

#include <QRegularExpression>
#include <QUrl>

namespace platform {

namespace {
// "name:" at the start is a scheme unless what follows the colon is a port
// ("localhost:8080/page" has no scheme).
bool hasScheme(const QString& t) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    static const QRegularExpression hostAndPort(QStringLiteral("^[A-Za-z0-9.-]+:[0-9]+(?:[/?#].*)?$"));
    return scheme.match(t).hasMatch() && !hostAndPort.match(t).hasMatch();
}
}  // namespace

QString webAddress(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    const QString full = hasScheme(t) ? t : QStringLiteral("https://") + t;
    const QUrl url(full, QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty()) return {};
    const QString scheme = url.scheme();  // QUrl gives it in lower case
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return {};
    return url.toString(QUrl::FullyEncoded);
}

}  // namespace platform
