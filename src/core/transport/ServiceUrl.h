#pragma once
// The one reading of a gateway's service URL that every driver uses: which host and port to connect to, whether
// over TLS, and the path the request target begins with.

#include <QString>

namespace bsHelper {

struct ServiceUrl
{
    // The server as the "Host: " header shows it and the exchange's log names it: the host name, address or
    // bracketed IPv6 literal, with ":port" when the URL names one. Empty when the URL is refused.
    QString host;
    // What the exchange connects to: the host name or address, an IPv6 literal without its brackets.
    QString hostName;
    // The URL's port, else that of its scheme.
    int port = 80;
    // Never empty; ends with "/". A query or fragment of the URL is no part of it: the drivers write their own.
    QString path;
    // True exactly for the scheme https.
    bool tls = false;
};

// Blanks around the URL are ignored and a URL without a scheme is read as http. Schemes other than http and
// https, user info, and anything QUrl cannot read give an empty host, so the driver asks for setup and never
// connects.
ServiceUrl ParseServiceUrl(const QString& url);
// True for a name reserved for examples ("example", "example.com", "example.net", "example.org", or a name below one
// of them): the placeholder of a default URL, which no provider answers at.
bool IsPlaceholderHost(const QString& hostName);

} // namespace bsHelper
