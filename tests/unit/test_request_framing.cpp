// The request framers, the request text that remembers where secrets went, the recipient forms and the judging
// of answers, as pure functions over values.

#include "core/drivers/RequestFraming.h"
#include "core/services/clsSettings.h"
#include "core/services/globals.h"
#include "core/services/varnokbinding.h"
#include "core/transport/Encoders.h"
#include "support/TestDriver.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// The secret values found at the spans of a request.
QStringList secretsAt(const RequestText& request)
{
    // Cuts each span out of the final text, so a span shifted or sized wrong by a single character
    // shows up as a wrong string.
    QStringList found;
    const QString text = request.text();
    for (const bsHelper::SecretRange& range : request.secretRanges()) {
        found << text.mid(range.start, range.length);
    }
    return found;
}

} // namespace

TEST(RequestText, SpansFollowTheirValuesThroughJoiningAndEncoding)
{
    struct Case
    {
        const char* what;
        RequestText request;
        QString text;
        QStringList secrets;
    };
    // A space and an '&' make both encodings below change the secret's length, so its span must
    // grow along with it.
    const RequestText pw = RequestText::Secret(QStringLiteral("p w&1"));
    // Traced for the URL case: "pw=" becomes "pw%3D", so the span starts at 5 instead of 3, and "p
    // w&1" becomes "p+w%261", 7 characters instead of 5. With character references "<" turns into
    // 5 characters, so the span again starts at 5 and covers 9.
    const Case cases[] = {
        {"plain only", RequestText("a=1&b=2"), QStringLiteral("a=1&b=2"), {}},
        {"joined", "pw=" + pw + "&to=1234", QStringLiteral("pw=p w&1&to=1234"), {QStringLiteral("p w&1")}},
        {"two secrets side by side",
         pw + RequestText::Secret(QStringLiteral("k")),
         QStringLiteral("p w&1k"),
         {QStringLiteral("p w&1"), QStringLiteral("k")}},
        {"URL-encoded",
         ("pw=" + pw).encoded(bsHelper::UrlEncode),
         QStringLiteral("pw%3Dp+w%261"),
         {QStringLiteral("p+w%261")}},
        {"character references",
         ("<" + pw).encoded(bsHelper::CharRefEncode),
         QStringLiteral("&#60;p w&#38;1"),
         {QStringLiteral("p w&#38;1")}},
        {"an empty secret leaves no span", "x" + RequestText::Secret(QString()), QStringLiteral("x"), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.request.text(), c.text) << c.what;
        // size() must agree with the text, since the spans are offsets into it.
        EXPECT_EQ(c.request.size(), c.text.size()) << c.what;
        EXPECT_EQ(secretsAt(c.request), c.secrets) << c.what;
    }
}

TEST(RequestFraming, FramesEachHeadExactlyAndKnowsWhereTheSecretsStand)
{
    const QString host = QStringLiteral("gw.example:81");
    // The password stands in the target as a secret, so framing must move its span right by the
    // length of everything put before the target.
    const RequestText target = "/send?pw=" + RequestText::Secret(QStringLiteral("1234")) + "&to=0041791234567";
    // The body is already encoded and counts 29 characters, the Content-Length expected below: 7
    // for "user=a&", 8 for "pw=1234&", 5 for "text=" and 9 for "Gr%FC%DFe".
    const RequestText body = "user=a&pw=" + RequestText::Secret(QStringLiteral("1234")) + "&text=Gr%FC%DFe";
    const RequestText xml = "<a>\u00e4" + RequestText::Secret(QStringLiteral("1234")) + "</a>\r\n";
    struct Case
    {
        const char* what;
        RequestText request;
        QString text;
        QStringList secrets;
    };
    // The framers differ in header order and set: the host-first GET moves Host before User-Agent,
    // and the XML POST sends no User-Agent or Accept. With Basic authentication the password never
    // appears as given; the span covers the encoded Authorization value instead.
    const Case cases[] = {
        {"standard GET",
         RequestFraming::StandardGet(host, target),
         QStringLiteral("GET /send?pw=1234&to=0041791234567 HTTP/1.0\r\nUser-Agent: Pelmora/1.x\r\n"
                        "Accept: text/plain, text/html\r\nHost: gw.example:81\r\n\r\n"),
         {QStringLiteral("1234")}},
        {"GET with Basic authentication",
         RequestFraming::BasicAuthGet(host, RequestText("/gw/sms.pl?nummer=%2B41"), QStringLiteral("shop"),
                                      QStringLiteral("1234")),
         QStringLiteral("GET /gw/sms.pl?nummer=%2B41 HTTP/1.0\r\nUser-Agent: Pelmora/1.x\r\n"
                        "Authorization: BASIC c2hvcDoxMjM0\r\nAccept: text/plain, text/html\r\n"
                        "Host: gw.example:81\r\n\r\n"),
         {QStringLiteral("c2hvcDoxMjM0")}},
        {"GET with Host first",
         RequestFraming::HostFirstGet(host, target),
         QStringLiteral("GET /send?pw=1234&to=0041791234567 HTTP/1.0\r\nHost: gw.example:81\r\n"
                        "User-Agent: Pelmora/1.x\r\nAccept: text/plain, text/html\r\n\r\n"),
         {QStringLiteral("1234")}},
        // The length counts the bytes that go out: one for the "ä", two for the line end.
        {"text/xml POST",
         RequestFraming::XmlPost(host, RequestText("/xmlsvr.asp"), xml),
         QStringLiteral("POST /xmlsvr.asp HTTP/1.0\r\nContent-Type: text/xml\r\nHost: gw.example:81\r\n"
                        "Content-Length: 14\r\n\r\n<a>\u00e41234</a>\r\n"),
         {QStringLiteral("1234")}},
        {"form POST",
         RequestFraming::FormPost(host, RequestText("/bulk/send.asp"), body),
         QStringLiteral("POST /bulk/send.asp HTTP/1.0\r\nHost: gw.example:81\r\nUser-Agent: Pelmora/1.x\r\n"
                        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 29\r\n\r\n"
                        "user=a&pw=1234&text=Gr%FC%DFe"),
         {QStringLiteral("1234")}},
        {"POST with an empty body",
         RequestFraming::FormPost(host, RequestText("/"), RequestText()),
         QStringLiteral("POST / HTTP/1.0\r\nHost: gw.example:81\r\nUser-Agent: Pelmora/1.x\r\n"
                        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 0\r\n\r\n"),
         {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.request.text(), c.text) << c.what;
        EXPECT_EQ(secretsAt(c.request), c.secrets) << c.what;
    }
}

// The full form is the number as given, the short form drops its leading "00", and the plus form
// puts "%2B", an encoded "+", in its place; an empty number still gets the "%2B".
TEST(RecipientForms, FullShortAndPlusNumber)
{
    const struct
    {
        QString number;
        QString full;
        QString shortNumber;
        QString plus;
    } cases[] = {
        {QStringLiteral("0041791234567"), QStringLiteral("0041791234567"), QStringLiteral("41791234567"),
         QStringLiteral("%2B41791234567")},
        // A "+" after the first position stays in the number and is encoded in the plus form.
        {QStringLiteral("0049+170"), QStringLiteral("0049+170"), QStringLiteral("49+170"),
         QStringLiteral("%2B49%2B170")},
        {QString(), QString(), QString(), QStringLiteral("%2B")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TestDriver::FullNumber(c.number), c.full) << qPrintable(c.number);
        EXPECT_EQ(TestDriver::ShortNumber(c.number), c.shortNumber) << qPrintable(c.number);
        EXPECT_EQ(TestDriver::PlusNumber(c.number), c.plus) << qPrintable(c.number);
    }
}

TEST(RecipientForms, StoredValuesTravelAsTheyAreOnlyWhenPlain)
{
    // Letters and digits stay as they are; other characters are URL-encoded, e.g. '&' to %26, '='
    // to %3D, space to '+', '#' to %23 and 'ä' to the single byte %E4.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Shop42"), QStringLiteral("Shop42")},
        {QStringLiteral("a&b=c"), QStringLiteral("a%26b%3Dc")},
        {QStringLiteral("my shop#1"), QStringLiteral("my+shop%231")},
        {QStringLiteral("B\u00e4r"), QStringLiteral("B%E4r")},
        {QString(), QString()},
    };
    for (const auto& [stored, sent] : cases) {
        const RequestText secret = TestDriver::AsStored(RequestText::Secret(stored));
        EXPECT_EQ(secret.text(), sent) << qPrintable(stored);
        // The span covers the encoded form that is sent, and an empty value leaves no span at all.
        EXPECT_EQ(secretsAt(secret), sent.isEmpty() ? QStringList() : QStringList{sent}) << qPrintable(stored);
    }
}

TEST(DriverMessages, SharedOutcomeTextsInBothLanguages)
{
    // CurrentLanguage is a global read by the drivers: 2 selects the English texts and 1 the
    // German ones.
    CurrentLanguage = 2;
    EXPECT_EQ(TestDriver::UnexpectedAnswer(), QStringLiteral("Unknown or unexpected answer received form server"));
    EXPECT_EQ(TestDriver::ServerResponse(), QStringLiteral("Server response: "));
    EXPECT_EQ(TestDriver::SentSuccessfully(), QStringLiteral("SMS send successfully"));
    CurrentLanguage = 1;
    EXPECT_EQ(TestDriver::UnexpectedAnswer(), QStringLiteral("Unerwartete/nicht erkannte Rückmeldung vom Server"));
    EXPECT_EQ(TestDriver::ServerResponse(), QStringLiteral("Rückmeldung des Servers: "));
    EXPECT_EQ(TestDriver::SentSuccessfully(), QStringLiteral("SMS versandt"));
    // Set back to 2, since the global outlives this test and later ones in the same program see
    // it.
    CurrentLanguage = 2;
}

TEST(DriverJudging, StatusLineThenTheDriversRuleWithEchoedSecretsMasked)
{
    // The answers below depend on the values stored here, so they are saved under the driver's
    // subkey before the driver is built.
    testenv::freshRegistryDir();
    const QString subkey = clsSettings::MainKey() + QLatin1Char('\\') + TestDriver::Subkey;
    varnok::reg_SaveSettingString(subkey, QStringLiteral("URL"), QStringLiteral("http://gw.example/send"));
    varnok::reg_SaveSettingString(subkey, QStringLiteral("Account"), QStringLiteral("shop"));
    // The long secret holds a space and an '&', so the gateway may echo it plain or URL-encoded;
    // both forms are masked below.
    varnok::reg_SaveSettingString(subkey, QStringLiteral("Login"), QStringLiteral("pass 1234&word"));
    varnok::reg_SaveSettingString(subkey, QStringLiteral("Key"), QStringLiteral("200"));
    CurrentLanguage = 2;
    const TestDriver driver({});
    // Traced by case: a 200 status with body "OK" passes, and the same status with "refused"
    // fails; a 404 fails whatever the body and reports its status text instead of the body; a
    // status line without reason text still counts; text with no status line fails with only the
    // bare prefix as message.
    const struct
    {
        const char* answer;
        bool accepted;
        const char* message;
    } cases[] = {
        {"HTTP/1.0 200 OK\r\n\r\nOK", true, "Server response: \r\nOK"},
        {"HTTP/1.0 200 OK\r\n\r\nrefused", false, "Server response: \r\nrefused"},
        {"HTTP/1.0 404 Not Found\r\n\r\nOK", false, "Server response: 404 Not Found"},
        {"HTTP/1.1 200\r\n\r\nOK", true, "Server response: \r\nOK"},
        {"<html>OK</html>", false, "Server response: "},
        // Secrets of six characters or more are masked in every form the gateway may echo them.
        {"HTTP/1.0 200 OK\r\n\r\nOK for pass 1234&word", true, "Server response: \r\nOK for *****"},
        {"HTTP/1.0 200 OK\r\n\r\nbad pass+1234%26word", false, "Server response: \r\nbad *****"},
        // A short secret ("200") leaves status codes, numbers and answer text alone.
        {"HTTP/1.0 200 OK\r\n\r\nOK 200 to 0041791234567 id 1234", true,
         "Server response: \r\nOK 200 to 0041791234567 id 1234"},
    };
    for (const auto& c : cases) {
        const GatewayDriver::Verdict verdict = driver.JudgeAnswer(QString::fromUtf8(c.answer));
        EXPECT_EQ(verdict.accepted, c.accepted) << c.answer;
        EXPECT_EQ(verdict.message, QString::fromUtf8(c.message)) << c.answer;
    }
}
