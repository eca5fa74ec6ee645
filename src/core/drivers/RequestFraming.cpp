/*
 * Puts together HTTP/1.0 request heads as RequestText, so a secret piece such as the Basic
 * credentials keeps its place for the trace. The private helpers give the request line, Host,
 * Accept and the Content-Length with body; the public heads differ only in which headers they have
 * and in their order. Each GET ends with the empty line and has no body.
 */
#include "core/drivers/RequestFraming.h"

#include "core/platform/codepage.h"
#include "core/transport/Encoders.h"
#include "core/transport/HttpHelpers.h"

namespace {

using RequestFraming::Line;

// The parentheses make " " + target a RequestText first; method + " " would try to add two C
// pointers. ("GET", "/x") gives "GET /x HTTP/1.0\r\n".
RequestText requestLine(const char* method, const RequestText& target)
{
    return Line(method + (" " + target) + " HTTP/1.0");
}

RequestText hostLine(const QString& host)
{
    return Line("Host: " + RequestText(host));
}

const RequestText& acceptLine()
{
    // Built once and shared by every GET.
    static const RequestText accept = Line("Accept: text/plain, text/html");
    return accept;
}

// The last header of every POST, the empty line and the body. The length counts the bytes that go out, one per
// character in the code page of the connection.
RequestText lengthAndBody(const RequestText& body)
{
    const qsizetype length = codepage::toAnsi(body.text()).size();
    // Line ends the Content-Length header, the bare CR LF is the empty line closing the head, and
    // the body follows it unchanged.
    return Line("Content-Length: " + RequestText(QString::number(length))) + "\r\n" + body;
}

} // namespace

namespace RequestFraming {

RequestText Line(const RequestText& text)
{
    return text + "\r\n";
}

RequestText StandardGet(const QString& host, const RequestText& target)
{
    return requestLine("GET", target) + Line(bsHelper::UserAgent()) + acceptLine() + hostLine(host) + "\r\n";
}

RequestText BasicAuthGet(const QString& host, const RequestText& target, const QString& account, const QString& login)
{
    // Marked secret as a whole, so the trace hides the Base64 text and not only the account or
    // login it was made from.
    const RequestText credentials = RequestText::Secret(bsHelper::Base64Encode(account + QLatin1Char(':') + login));
    return requestLine("GET", target) + Line(bsHelper::UserAgent()) + Line("Authorization: BASIC " + credentials) +
           acceptLine() + hostLine(host) + "\r\n";
}

RequestText HostFirstGet(const QString& host, const RequestText& target)
{
    return requestLine("GET", target) + hostLine(host) + Line(bsHelper::UserAgent()) + acceptLine() + "\r\n";
}

RequestText XmlPost(const QString& host, const RequestText& target, const RequestText& body)
{
    return requestLine("POST", target) + Line("Content-Type: text/xml") + hostLine(host) + lengthAndBody(body);
}

RequestText FormPost(const QString& host, const RequestText& target, const RequestText& body)
{
    return requestLine("POST", target) + hostLine(host) + Line(bsHelper::UserAgent()) +
           Line("Content-Type: application/x-www-form-urlencoded") + lengthAndBody(body);
}

} // namespace RequestFraming
