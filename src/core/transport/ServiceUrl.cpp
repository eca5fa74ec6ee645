#include "core/transport/ServiceUrl.h"

#include "core/transport/HttpHelpers.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

constexpr int HttpPort = 80;
constexpr int HttpsPort = 443;

} // namespace

namespace bsHelper {

ServiceUrl ParseServiceUrl(const QString& url)
{
    static const QRegularExpression schemePattern(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    QString text = url.trimmed();
    if (!schemePattern.match(text).hasMatch()) {
        text.prepend(text.startsWith(QStringLiteral("//")) ? QStringLiteral("http:") : QStringLiteral("http://"));
    }
    const QUrl parsed(text);
    // Any user information is refused, even an empty name before a password or an "@" alone: a secret in the URL
    // would travel in the clear, and "name@host" can dress one host up as another.
    const QString scheme = parsed.scheme();
    const QString host = parsed.host(QUrl::FullyEncoded);
    if (!parsed.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) ||
        host.isEmpty() || parsed.authority().contains(QLatin1Char('@'))) {
        return {};
    }
    ServiceUrl service;
    service.tls = scheme == QStringLiteral("https");
    service.hostName = host;
    service.host = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    service.port = parsed.port(service.tls ? HttpsPort : HttpPort);
    if (parsed.port() >= 0) {
        service.host += QLatin1Char(':') + QString::number(parsed.port());
    }
    const QString path = parsed.path(QUrl::FullyEncoded);
    service.path = FixTrailingSlash(path.isEmpty() ? QStringLiteral("/") : path, true);
    return service;
}

bool IsPlaceholderHost(const QString& hostName)
{
    QString name = hostName.toLower();
    if (name.endsWith(u'.')) {
        name.chop(1);
    }
    for (const QLatin1StringView reserved : {QLatin1StringView("example"), QLatin1StringView("example.com"),
                                             QLatin1StringView("example.net"), QLatin1StringView("example.org")}) {
        if (name == reserved || name.endsWith(u'.' + reserved)) {
            return true;
        }
    }
    return false;
}

} // namespace bsHelper
