// The CLICKATELL driver end to end against a fake gateway: the exact request bytes, the judging of every kind of
// answer, the refusal without access data, and secrets kept out of the logs.

#include "core/drivers/GatewayCatalogue.h"
#include "core/platform/codepage.h"
#include "core/services/clsSettings.h"
#include "core/services/globals.h"
#include "core/services/varnokbinding.h"
#include "net/clsIPCommunication.h"
#include "support/FakeServer.h"
#include "support/LogCapture.h"

#include <QSslConfiguration>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Runs the CLICKATELL SMS driver against a local FakeServer. Each test writes settings under
// Subkey through the varnok registry calls and then builds a fresh driver from the gateway
// catalogue. Tests that change a setting always build a new driver after the change. The server
// records every request and counts connections for the whole test, so tests compare against a
// count taken before the send. LogCapture collects the trace and the application log, which the
// masking tests search for secrets.
const QString Subkey = clsSettings::MainKey() + QStringLiteral("\\CLICKATELL");
// The password holds an "&" and a non-ASCII letter, so both the query encoding and the log masking
// have to handle more than letters and digits.
const QString Password = QStringLiteral("pa55&w\u00f6rd");
// A stored value with more than letters and digits goes out URL-encoded, so its "&" cannot end the value.
const QString PasswordInQuery = QStringLiteral("pa55%26w%F6rd");
// The id's digits "34567" also end the test recipient 41791234567; the last masking test depends
// on that overlap.
const QString ApiId = QStringLiteral("3456789");
// Judging by JudgesTheAnswer, a 200 status with a body starting "ID:" counts as accepted, and
// LastMessage becomes "Server response: \r\nID: 5a3b".
const QByteArray Accepted = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nID: 5a3b";

// Created as the program does, from its catalogue row.
std::unique_ptr<iSMSGateWay> clickatell()
{
    return GatewayCatalogue::Create(13);
}

class Clickatell : public ::testing::Test
{
protected:
    // Every test starts from this state: English messages, no sender, and a URL whose one trailing
    // slash is dropped in the request, so "/http/sendmsg/" goes out as "/http/sendmsg".
    void SetUp() override
    {
        // With country code 0041, a national number such as "079 123 45 67" is sent as
        // 41791234567.
        Settings->setCountryCode(QStringLiteral("0041"));
        // Language 2 gives the English texts and language 1 the German ones, as the expected
        // messages below show.
        CurrentLanguage = 2;
        ASSERT_TRUE(server.start());
        server.setAnswer(Accepted);
        // Closing after each answer makes every send its own connection, which is what
        // connectionCount checks.
        server.setCloseAfterAnswer(true);
        configure({{"URL", url(QStringLiteral("/http/sendmsg/"))},
                   {"Account", QStringLiteral("shop")},
                   {"Login", Password},
                   {"API", ApiId},
                   {"Sender", QString()}});
    }
    // The wait limits are static and TransportFailuresGiveTheirMessages shortens them, so they are
    // reset here to keep later tests on the normal limits.
    void TearDown() override { clsIPCommunication::setWaitLimits({}); }

    // An empty path gives a URL with no path at all, which the "no path in the URL" case uses.
    QString url(const QString& path) const { return QStringLiteral("http://") + server.address() + path; }

    // Only the listed names are written; other keys keep their earlier values, so a test can
    // override a single key after SetUp.
    static void configure(std::initializer_list<std::pair<const char*, QString>> values)
    {
        for (const auto& [name, value] : values) {
            varnok::reg_SaveSettingString(Subkey, QLatin1String(name), value);
        }
    }

    QString requestLine() const
    {
        const QString request = codepage::fromAnsi(server.requests().value(0));
        return request.left(request.indexOf(QStringLiteral("\r\n")));
    }

    LogCapture logs{true};
    FakeServer server;
};

} // namespace

// The query order is api_id, user, password, to, text, from. "+41 79 123 45 67" loses its plus and
// blanks, giving 41791234567. Blanks become "+" and "&" becomes "%26", as in "a+b%26c" and
// "My+Shop".
TEST_F(Clickatell, SendsTheQueryInItsOrderWithTheStandardHead)
{
    configure({{"Sender", QStringLiteral("My Shop")}});
    const auto driver = clickatell();
    EXPECT_TRUE(driver->SendSMS(QStringLiteral("+41 79 123 45 67"), QStringLiteral("a b&c"), false));

    const QString expected = QStringLiteral("GET /http/sendmsg?api_id=3456789&user=shop&password=") + PasswordInQuery +
                             QStringLiteral("&to=41791234567&text=a+b%26c&from=My+Shop HTTP/1.0\r\n"
                                            "User-Agent: Pelmora/1.x\r\n"
                                            "Accept: text/plain, text/html\r\n"
                                            "Host: ") +
                             server.address() + QStringLiteral("\r\n\r\n");
    ASSERT_EQ(server.connectionCount(), 1);
    // The comparison is made in ANSI bytes because the request goes out in that code page, not as
    // UTF-8.
    EXPECT_EQ(server.requests().value(0), codepage::toAnsi(expected));
}

TEST_F(Clickatell, RequestLineFollowsThePathRuleTheSenderAndTheNumberForm)
{
    struct Case
    {
        const char* what;
        QString path;
        QString sender;
        QString recipient;
        QString text;
        QString expectedTarget;
    };
    // Every expected target shares this access part; only the path, recipient, text and from key
    // vary between cases.
    const QString access = QStringLiteral("?api_id=3456789&user=shop&password=") + PasswordInQuery;
    // Worked cases: an empty path and "/" both give "/". "/api//" loses only one slash and becomes
    // "/api/". The national number 079… becomes 41791234567. In the text, the euro sign goes out
    // as %80 and CRLF as %0D%0A, and the from key appears only when a sender is set.
    const Case cases[] = {
        {"no sender, no from key", QStringLiteral("/http/sendmsg"), QString(), QStringLiteral("0041791234567"),
         QStringLiteral("Hi"), QStringLiteral("/http/sendmsg") + access + QStringLiteral("&to=41791234567&text=Hi")},
        {"no path in the URL", QString(), QString(), QStringLiteral("0041791234567"), QStringLiteral("Hi"),
         QStringLiteral("/") + access + QStringLiteral("&to=41791234567&text=Hi")},
        {"root path kept", QStringLiteral("/"), QString(), QStringLiteral("0041791234567"), QStringLiteral("Hi"),
         QStringLiteral("/") + access + QStringLiteral("&to=41791234567&text=Hi")},
        {"one of two trailing slashes stripped", QStringLiteral("/api//"), QString(), QStringLiteral("0041791234567"),
         QStringLiteral("Hi"), QStringLiteral("/api/") + access + QStringLiteral("&to=41791234567&text=Hi")},
        {"national number, Windows-1252 text", QStringLiteral("/x"), QStringLiteral("B\u00e4cker"),
         QStringLiteral("079 123 45 67"), QStringLiteral("Gr\u00fc\u00dfe \u20ac\r\n"),
         QStringLiteral("/x") + access + QStringLiteral("&to=41791234567&text=Gr%FC%DFe+%80%0D%0A&from=B%E4cker")},
    };
    for (const Case& c : cases) {
        configure({{"URL", url(c.path)}, {"Sender", c.sender}});
        const auto driver = clickatell();
        // The server keeps requests from earlier cases, so each case checks that exactly one
        // request was added.
        const qsizetype before = server.requests().size();
        EXPECT_TRUE(driver->SendSMS(c.recipient, c.text, false)) << c.what;
        ASSERT_EQ(server.requests().size(), before + 1) << c.what;
        const QString request = codepage::fromAnsi(server.requests().last());
        EXPECT_EQ(request.left(request.indexOf(QStringLiteral("\r\n"))),
                  QStringLiteral("GET ") + c.expectedTarget + QStringLiteral(" HTTP/1.0"))
            << c.what;
    }
}

TEST_F(Clickatell, ServiceUrlReachesTheGatewayOrNothing)
{
    struct Case
    {
        QString url;
        // The request line's start; empty: refused, nothing sent.
        QString target;
    };
    const QString address = server.address();
    // Accepted forms: a URL with no scheme is sent as plain HTTP, and blanks around the URL are
    // ignored. The ftp scheme, a URL with user data and the last two hosts are all refused.
    const Case cases[] = {
        {address + QStringLiteral("/http/sendmsg"), QStringLiteral("GET /http/sendmsg?api_id=")},
        {QStringLiteral("  http://") + address + QStringLiteral("  "), QStringLiteral("GET /?api_id=")},
        {QStringLiteral("ftp://") + address + QStringLiteral("/http/sendmsg"), QString()},
        {QStringLiteral("http://joe:h1dden@") + address + QStringLiteral("/http/sendmsg"), QString()},
        // The default's placeholder host, never replaced: no name lookup, no connection.
        {QStringLiteral("http://api.clickatell.example/http/sendmsg"), QString()},
        {QStringLiteral("https://sms.Example.COM./send"), QString()},
    };
    for (const Case& c : cases) {
        configure({{"URL", c.url}});
        const auto driver = clickatell();
        const int before = server.connectionCount();
        const bool sent = driver->SendSMS(QStringLiteral("0041791234567"), QStringLiteral("Hi"), false);
        EXPECT_EQ(sent, !c.target.isEmpty()) << c.url.toStdString();
        // NeedSetup mirrors refusal, so a bad URL shows up as missing setup rather than as a send
        // failure.
        EXPECT_EQ(driver->NeedSetup(), c.target.isEmpty()) << c.url.toStdString();
        if (c.target.isEmpty()) {
            EXPECT_EQ(server.connectionCount(), before) << c.url.toStdString();
            EXPECT_EQ(driver->LastMessage(), QStringLiteral("Please setup the interface first!"));
            continue;
        }
        ASSERT_EQ(server.connectionCount(), before + 1) << c.url.toStdString();
        const QByteArray request = server.requests().last();
        EXPECT_TRUE(request.startsWith(c.target.toLatin1())) << request.toStdString();
        // The Host header carries the server address even when the URL had no scheme or was padded
        // with blanks.
        EXPECT_TRUE(request.contains(QByteArray("\r\nHost: " + address.toLatin1() + "\r\n"))) << request.toStdString();
    }
    // The password inside the refused URL's user part must not reach the application log either.
    EXPECT_FALSE(logs.appLog().contains(QStringLiteral("h1dden")));
}

TEST_F(Clickatell, JudgesTheAnswer)
{
    struct Case
    {
        const char* answer;
        qint32 language;
        bool accepted;
        QString lastMessage;
    };
    // A 200 with an "ERR:" body is refused, but the check is case-sensitive, so "err:" still
    // counts as accepted. Any non-200 status reports its status text, and an answer with no status
    // line is refused with an empty server text. An empty answer reports that no response came.
    const Case cases[] = {
        {"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nID: 5a3b", 2, true,
         QStringLiteral("Server response: \r\nID: 5a3b")},
        {"HTTP/1.0 200 OK\r\n\r\nERR: 001, Authentication failed", 2, false,
         QStringLiteral("Server response: \r\nERR: 001, Authentication failed")},
        {"HTTP/1.0 200 OK\r\n\r\nerr: 001", 2, true, QStringLiteral("Server response: \r\nerr: 001")},
        {"HTTP/1.0 200 OK\r\n\r\nID: 1", 1, true, QStringLiteral("R\u00fcckmeldung des Servers: \r\nID: 1")},
        {"HTTP/1.0 401 Unauthorized\r\n\r\nERR: 001", 2, false, QStringLiteral("Server response: 401 Unauthorized")},
        {"HTTP/1.1 404 Not Found\r\n\r\n", 1, false, QStringLiteral("R\u00fcckmeldung des Servers: 404 Not Found")},
        {"<html>ID: 1</html>", 2, false, QStringLiteral("Server response: ")},
        {"", 2, false, QStringLiteral("No response from server")},
    };
    for (const Case& c : cases) {
        // CurrentLanguage is global; SetUp sets it back to 2 for the next test.
        CurrentLanguage = c.language;
        server.setAnswer(QByteArray(c.answer));
        const auto driver = clickatell();
        EXPECT_EQ(driver->SendSMS(QStringLiteral("0041791234567"), QStringLiteral("Hi"), false), c.accepted)
            << c.answer;
        EXPECT_EQ(driver->LastMessage(), c.lastMessage) << c.answer;
    }
}

TEST_F(Clickatell, TransportFailuresGiveTheirMessages)
{
    // The short answer limit makes the silent server fail within about 300 ms instead of waiting
    // out the normal limit.
    clsIPCommunication::setWaitLimits({.answer = 300ms, .connection = 5s, .quietGap = 100ms});
    server.setBehaviour(FakeServer::Behaviour::Silent);
    const auto silent = clickatell();
    EXPECT_FALSE(silent->SendSMS(QStringLiteral("0041791234567"), QStringLiteral("Hi"), false));
    EXPECT_EQ(silent->LastMessage(), QStringLiteral("No response from server"));

    const QString address = server.address();
    // After close nothing listens at the saved address, so the connection is refused rather than
    // left unanswered, and that case has its own message.
    server.close();
    configure({{"URL", QStringLiteral("http://") + address + QStringLiteral("/http/sendmsg")}});
    CurrentLanguage = 1;
    const auto refused = clickatell();
    EXPECT_FALSE(refused->SendSMS(QStringLiteral("0041791234567"), QStringLiteral("Hi"), false));
    EXPECT_EQ(refused->LastMessage(), QStringLiteral("Keine Verbindung zum Server"));
}

TEST_F(Clickatell, MissingAccessDataRefusesWithoutConnecting)
{
    // Each required key is emptied in turn and then restored, so exactly one key is missing in
    // each pass. Sender is not required, since SetUp leaves it empty.
    for (const char* name : {"URL", "Account", "Login", "API"}) {
        const QString stored = varnok::reg_GetSettingString(Subkey, QLatin1String(name), QString());
        configure({{name, QString()}});
        const auto driver = clickatell();
        EXPECT_TRUE(driver->NeedSetup()) << name;
        EXPECT_FALSE(driver->SendSMS(QStringLiteral("0041791234567"), QStringLiteral("Hi"), false)) << name;
        EXPECT_EQ(driver->LastMessage(), QStringLiteral("Please setup the interface first!")) << name;
        EXPECT_FALSE(driver->SendManySms({QStringLiteral("0041791234567")}, QStringLiteral("Hi"), false)) << name;
        configure({{name, stored}});
    }
    // No pass may have opened a connection, whether through SendSMS or SendManySms.
    EXPECT_EQ(server.connectionCount(), 0);

    // With every key restored and no send made yet, the driver needs no setup and has an empty
    // LastMessage.
    const auto withoutSender = clickatell();
    EXPECT_FALSE(withoutSender->NeedSetup());
    EXPECT_FALSE(withoutSender->GetConfirmationEnabled());
    EXPECT_EQ(withoutSender->LastMessage(), QString());
}

TEST_F(Clickatell, SendManyStopsAtTheFirstRefusedNumber)
{
    // The answers are queued in order. The second number is refused, so the third is never sent
    // and the count stops at two.
    server.setAnswers({Accepted, "HTTP/1.0 200 OK\r\n\r\nERR: 114, Cannot route message", Accepted});
    const auto driver = clickatell();
    EXPECT_FALSE(driver->SendManySms(
        {QStringLiteral("0041791111111"), QStringLiteral("0041792222222"), QStringLiteral("0041793333333")},
        QStringLiteral("Hi"), false));
    EXPECT_EQ(server.connectionCount(), 2);
    EXPECT_TRUE(server.requests().value(1).contains("&to=41792222222&"));
    EXPECT_EQ(driver->LastMessage(), QStringLiteral("Server response: \r\nERR: 114, Cannot route message"));

    // connectionCount covers the server's whole life, so two more accepted sends bring it from 2
    // to 4.
    server.setAnswers({Accepted});
    EXPECT_TRUE(driver->SendManySms({QStringLiteral("0041791111111"), QStringLiteral("0041792222222")},
                                    QStringLiteral("Hi"), false));
    EXPECT_EQ(server.connectionCount(), 4);
}

// Secrets are replaced by "*****" in LastMessage and in both logs, both in the logged request and
// in the echoed answer.
TEST_F(Clickatell, PasswordAndApiIdNeverReachTheLogs)
{
    // A gateway that echoes the request back puts the secrets into the received data too.
    const QByteArray echo =
        Accepted + "\r\nyou sent api_id=" + ApiId.toLatin1() + "&password=" + codepage::toAnsi(Password);
    server.setAnswer(echo);
    const auto driver = clickatell();
    ASSERT_TRUE(driver->SendSMS(QStringLiteral("0041791234567"), QStringLiteral("Hi"), false));
    // The request itself still carries the real, encoded password; only what is shown and logged
    // is masked.
    ASSERT_TRUE(server.requests().value(0).contains(PasswordInQuery.toLatin1()));

    EXPECT_EQ(driver->LastMessage(),
              QStringLiteral("Server response: \r\nID: 5a3b\r\nyou sent api_id=*****&password=*****"));
    for (const QString& log : {logs.trace(), logs.appLog()}) {
        EXPECT_TRUE(log.contains(QStringLiteral("api_id=*****&user=shop&password=*****&to=41791234567")))
            << log.toStdString();
        EXPECT_FALSE(log.contains(Password)) << log.toStdString();
        EXPECT_FALSE(log.contains(PasswordInQuery)) << log.toStdString();
        EXPECT_FALSE(log.contains(ApiId)) << log.toStdString();
    }
}

// With a short password "1234", the request's password field is masked, but "ID: 1234" in the
// answer stays whole, as LastMessage and the trace show.
TEST_F(Clickatell, ShortPasswordIsMaskedInTheRequestAlone)
{
    configure({{"Login", QStringLiteral("1234")}, {"API", QStringLiteral("9999999")}});
    server.setAnswer("HTTP/1.0 200 OK\r\n\r\nID: 1234 for 41791234567");
    const auto driver = clickatell();
    ASSERT_TRUE(driver->SendSMS(QStringLiteral("0041791234567"), QStringLiteral("Hi"), false));
    EXPECT_EQ(driver->LastMessage(), QStringLiteral("Server response: \r\nID: 1234 for 41791234567"));
    const QString trace = logs.trace();
    EXPECT_TRUE(trace.contains(QStringLiteral("api_id=*****&user=shop&password=*****&to=41791234567&text=Hi")))
        << trace.toStdString();
    EXPECT_TRUE(trace.contains(QStringLiteral("HTTP/1.0 200 OK\r\n\r\nID: 1234 for 41791234567")))
        << trace.toStdString();
}

TEST_F(Clickatell, EncodedEchoesAreHiddenAndShortPasswordsLeaveTheAnswerWhole)
{
    // The echo repeats the password once in percent-encoded form with lowercase hex and once with
    // HTML entities; both forms must be masked.
    server.setAnswer(Accepted + "\r\npw=pa55%26w%c3%b6rd; html=pa55&amp;w&#xF6;rd");
    const auto driver = clickatell();
    ASSERT_TRUE(driver->SendSMS(QStringLiteral("0041791234567"), QStringLiteral("Hi"), false));
    EXPECT_EQ(driver->LastMessage(), QStringLiteral("Server response: \r\nID: 5a3b\r\npw=*****; html=*****"));
    for (const QString& log : {logs.trace(), logs.appLog()}) {
        EXPECT_FALSE(log.contains(QStringLiteral("pa55"))) << log.toStdString();
    }

    // "200" is both the status code and part of the answer body, and the answer is still logged
    // and shown whole.
    configure({{"Login", QStringLiteral("200")}});
    server.setAnswer("HTTP/1.0 200 OK\r\n\r\nID: 200 for 41791234567");
    const auto shortPassword = clickatell();
    ASSERT_TRUE(shortPassword->SendSMS(QStringLiteral("0041791234567"), QStringLiteral("Hi"), false));
    EXPECT_EQ(shortPassword->LastMessage(), QStringLiteral("Server response: \r\nID: 200 for 41791234567"));
    // The end "34567" may begin the API id, so the trace can show it in a record of its own.
    EXPECT_TRUE(logs.trace().contains(QStringLiteral("\r\nHTTP/1.0 200 OK\r\n\r\nID: 200 for 417912")))
        << logs.trace().toStdString();
}

TEST_F(Clickatell, HttpsUrlIsSentOverTls)
{
    // The test certificates come from their own authority, which is not in the default trust store
    // at first.
    const TestCertificates certificates = createTestCertificates();
    ASSERT_FALSE(certificates.server.isNull());
    FakeServer tlsServer;
    ASSERT_TRUE(tlsServer.startTls(certificates.server, certificates.key));
    tlsServer.setAnswer(Accepted);
    tlsServer.setCloseAfterAnswer(true);
    // An upper-case scheme still selects TLS.
    configure({{"URL", QStringLiteral("HTTPS://") + tlsServer.address() + QStringLiteral("/http/sendmsg")}});

    const QSslConfiguration systemDefault = QSslConfiguration::defaultConfiguration();
    const auto untrusted = clickatell();
    // Without trust in that authority, the TLS handshake fails and the send reports a connection
    // failure, not a server answer.
    EXPECT_FALSE(untrusted->SendSMS(QStringLiteral("0041791234567"), QStringLiteral("Hi"), false));
    EXPECT_EQ(untrusted->LastMessage(), QStringLiteral("Cannot connect to server"));

    QSslConfiguration trusting = systemDefault;
    trusting.addCaCertificate(certificates.authority);
    // The default SSL configuration is process-wide. It is restored right after the send so the
    // added authority does not stay trusted for later tests.
    QSslConfiguration::setDefaultConfiguration(trusting);
    // A blank before the scheme changes nothing: still TLS.
    configure({{"URL", QStringLiteral(" https://") + tlsServer.address() + QStringLiteral("/http/sendmsg")}});
    const auto trusted = clickatell();
    EXPECT_TRUE(trusted->SendSMS(QStringLiteral("0041791234567"), QStringLiteral("Hi"), false));
    QSslConfiguration::setDefaultConfiguration(systemDefault);
    EXPECT_TRUE(tlsServer.requests().last().startsWith("GET /http/sendmsg?api_id="));
    const QByteArray hostLine = "\r\nHost: " + tlsServer.address().toLatin1() + "\r\n";
    EXPECT_TRUE(tlsServer.requests().last().contains(hostLine));
}
