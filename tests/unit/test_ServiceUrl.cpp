/*
 * Checks that ParseServiceUrl splits a gateway URL into a host with its port as written, a request
 * path, a TLS flag, and the host name and port to connect to. A URL it cannot use is refused by
 * leaving host empty. Refused forms include other schemes, user info before the host, bad or
 * out-of-range ports, unbracketed IPv6 addresses and embedded line breaks. IsPlaceholderHost is
 * checked against names under the example domains and against names that only resemble them.
 */
#include "core/transport/ServiceUrl.h"

#include <gtest/gtest.h>

TEST(ServiceUrl, DecidesHostPortPathAndTls)
{
    struct Case
    {
        const char* url;
        const char* host;
        // The path as sent: query and fragment are dropped, blanks are percent-encoded and a
        // trailing slash is added, so "/send?x=1#top" gives "/send/".
        const char* path;
        // True only for an https scheme, written in any letter case.
        bool tls;
        // What the exchange connects to.
        const char* hostName = "";
        // Port connected to: 80 for http or no scheme and 443 for https, unless the URL writes
        // one. For "[::1]:8080" the host name loses its brackets and the port is 8080.
        int port = 0;
    };
    // Refused cases set only url, host, path and tls; hostName and port keep their defaults.
    const Case cases[] = {
        {"http://api.example.com/http/sendmsg", "api.example.com", "/http/sendmsg/", false, "api.example.com", 80},
        {"http://api.example.com/http/sendmsg/", "api.example.com", "/http/sendmsg/", false, "api.example.com", 80},
        {"https://secure.example.com/send", "secure.example.com", "/send/", true, "secure.example.com", 443},
        {"HTTPS://Secure.Example.com/send", "secure.example.com", "/send/", true, "secure.example.com", 443},
        // Blanks around the URL are no part of it: TLS is still used.
        {" https://secure.example.com/send\t", "secure.example.com", "/send/", true, "secure.example.com", 443},
        // Without a scheme: http, and the port stays a port.
        {"127.0.0.1:8080/path", "127.0.0.1:8080", "/path/", false, "127.0.0.1", 8080},
        {"gw.example.com/path", "gw.example.com", "/path/", false, "gw.example.com", 80},
        {"gw.example.com", "gw.example.com", "/", false, "gw.example.com", 80},
        {"//gw.example.com/p", "gw.example.com", "/p/", false, "gw.example.com", 80},
        // An empty path is the root.
        {"http://gw.example.com:8080", "gw.example.com:8080", "/", false, "gw.example.com", 8080},
        {"https://gw.example.com:8443/", "gw.example.com:8443", "/", true, "gw.example.com", 8443},
        {"http://gw.example.com/", "gw.example.com", "/", false, "gw.example.com", 80},
        {"http://[::1]:8080/sms", "[::1]:8080", "/sms/", false, "::1", 8080},
        {"https://[2001:db8::1]/sms", "[2001:db8::1]", "/sms/", true, "2001:db8::1", 443},
        // Query and fragment are not sent; blanks and line breaks inside the path cannot break the request line.
        {"http://gw.example.com/send?x=1#top", "gw.example.com", "/send/", false, "gw.example.com", 80},
        {"http://gw.example.com/a b", "gw.example.com", "/a%20b/", false, "gw.example.com", 80},
        // Refused: no host at all.
        {"ftp://gw.example.com/send", "", "/", false},
        {"file:///etc/passwd", "", "/", false},
        {"javascript:alert(1)", "", "/", false},
        {"http://user:pw@gw.example.com/send", "", "/", false},
        {"http://user@gw.example.com/send", "", "/", false},
        {"http://:pw@gw.example.com/send", "", "/", false},
        {"http://:@gw.example.com/send", "", "/", false},
        {"http://@gw.example.com/send", "", "/", false},
        {"gw.example.com@127.0.0.1/send", "", "/", false},
        {"http://gw.example.com:99999/send", "", "/", false},
        {"http://[::1]:70000/send", "", "/", false},
        // An IPv6 address needs its brackets: without them its last group could be read as a port.
        {"http://2001:db8::1/sms", "", "/", false},
        {"::1:8080/sms", "", "/", false},
        {"http://gw.example.com:8x/send", "", "/", false},
        {"http:///send", "", "/", false},
        {"http://gw.example.com\r\nX-Injected: 1/send", "", "/", false},
        {"", "", "/", false},
        {"   ", "", "/", false},
    };
    for (const Case& c : cases) {
        const bsHelper::ServiceUrl url = bsHelper::ParseServiceUrl(QString::fromUtf8(c.url));
        EXPECT_EQ(url.host, QString::fromUtf8(c.host)) << c.url;
        // For a refused URL only the empty host is compared, so the path and tls written for
        // refusals are never checked.
        if (!url.host.isEmpty()) {
            EXPECT_EQ(url.path, QString::fromUtf8(c.path)) << c.url;
            EXPECT_EQ(url.tls, c.tls) << c.url;
            EXPECT_EQ(url.hostName, QString::fromUtf8(c.hostName)) << c.url;
            EXPECT_EQ(url.port, c.port) << c.url;
        }
    }
}

TEST(ServiceUrl, NamesReservedForExamplesArePlaceholders)
{
    struct Case
    {
        const char* host;
        bool placeholder;
    };
    // Accepted: "example" itself, or a name that is or ends in example, example.com, example.net
    // or example.org at a label boundary, in any case and with an optional trailing dot. Names
    // that merely contain or extend these are not placeholders.
    const Case cases[] = {
        {"example", true},
        {"api.clickatell.example", true},
        {"example.com", true},
        {"sms.Example.COM", true},
        {"gw.example.net.", true},
        {"www.example.org", true},
        {"example.de", false},
        {"myexample.com", false},
        {"example.com.evil.net", false},
        {"examples", false},
        {"127.0.0.1", false},
        {"::1", false},
    };
    for (const Case& c : cases) {
        // fromLatin1 is enough because every host here is ASCII.
        EXPECT_EQ(bsHelper::IsPlaceholderHost(QString::fromLatin1(c.host)), c.placeholder) << c.host;
    }
}
