// The driver skeleton end to end through the test driver: one request for many recipients, the path rules, the
// port setting, the transport messages, LastMessage cleared for each send, and secrets masked exactly where the
// request carries them.

#include "core/platform/codepage.h"
#include "core/services/clsSettings.h"
#include "core/services/globals.h"
#include "core/services/varnokbinding.h"
#include "net/clsIPCommunication.h"
#include "support/FakeServer.h"
#include "support/LogCapture.h"
#include "support/TestDriver.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QByteArray Accepted = "HTTP/1.0 200 OK\r\n\r\nOK";

class DriverSkeleton : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CurrentLanguage = 2;
        ASSERT_TRUE(server.start());
        server.setAnswer(Accepted);
        // Closing after each answer ends every exchange, so each send opens its own connection, as
        // the connectionCount checks below expect.
        server.setCloseAfterAnswer(true);
        configure();
    }

    // A log capture starts with fresh settings and an empty store: this fills them in again.
    void configure()
    {
        Settings->setCountryCode(QStringLiteral("0041"));
        // The path ends in "/send/", and under the default path rule the request goes to "/send?"
        // (see the first test), so a trailing slash is dropped.
        store("URL", QStringLiteral("http://") + server.address() + QStringLiteral("/send/"));
        store("Account", QStringLiteral("shop"));
        // The "Login" setting is the password: it reaches the request as pw=s3cret.
        store("Login", QStringLiteral("s3cret"));
    }
    // Puts the default wait limits back, so the shortened limits of one test never carry into the
    // next.
    void TearDown() override { clsIPCommunication::setWaitLimits({}); }

    // Writes under the subkey the test driver reads. Tests build a new driver after each store, so
    // the new value is the one seen.
    static void store(const char* name, const QString& value)
    {
        varnok::reg_SaveSettingString(clsSettings::MainKey() + QLatin1Char('\\') + TestDriver::Subkey,
                                      QLatin1String(name), value);
    }

    // The index-th raw request the server received, decoded from the ANSI codepage. value() gives
    // an empty array for an index out of range, so a missing request compares as an empty string.
    QString request(qsizetype index) const { return codepage::fromAnsi(server.requests().value(index)); }
    // Text before the first CRLF. With no CRLF, indexOf gives -1 and left(-1) returns the whole
    // text.
    QString requestLine(qsizetype index) const
    {
        const QString text = request(index);
        return text.left(text.indexOf(QStringLiteral("\r\n")));
    }

    // Declared before the server, so the capture exists before SetUp fills the settings in.
    LogCapture logs{true};
    FakeServer server;
};

} // namespace

TEST_F(DriverSkeleton, OneRequestCarriesEveryRecipient)
{
    // OneRequest puts every recipient into a single request, comma-separated.
    TestDriver driver({.sendStyle = TestDriver::SendStyle::OneRequest});
    EXPECT_TRUE(driver.SendManySms({QStringLiteral("+41 79 111 11 11"), QStringLiteral("079 222 22 22")},
                                   QStringLiteral("a b"), false));
    ASSERT_EQ(server.connectionCount(), 1);
    // Each recipient appears in three forms. "079 222 22 22" loses its spaces, its leading 0
    // becomes 0041 (0041792222222), the zeros are dropped (41792222222), and "+" is encoded
    // (%2B41792222222). "+41 79 111 11 11" gives the same three shapes. The space in the text
    // becomes "+", and key is empty because no Key is stored.
    EXPECT_EQ(requestLine(0), QStringLiteral("GET /send?user=shop&pw=s3cret&key=&to=0041791111111/41791111111/"
                                             "%2B41791111111,0041792222222/41792222222/%2B41792222222&text=a+b "
                                             "HTTP/1.0"));

    // SendSMS of such a driver is the same request for one recipient.
    EXPECT_TRUE(driver.SendSMS(QStringLiteral("0041793333333"), QStringLiteral("Hi"), false));
    ASSERT_EQ(server.connectionCount(), 2);
    EXPECT_TRUE(requestLine(1).contains(QStringLiteral("&to=0041793333333/41793333333/%2B41793333333&text=Hi ")));
}

TEST_F(DriverSkeleton, PathRulesShapeTheTarget)
{
    // Each case gives the stored URL path, the rule, and the expected start of the target. Strip
    // drops one trailing slash ("/send//" becomes "/send/"). Keep and Force add one when it is
    // missing. An empty path always becomes "/".
    const struct
    {
        const char* path;
        TestDriver::PathRule rule;
        const char* target;
    } cases[] = {
        {"/send/", TestDriver::PathRule::Strip, "/send?"},
        {"/send//", TestDriver::PathRule::Strip, "/send/?"},
        {"", TestDriver::PathRule::Strip, "/?"},
        {"/send", TestDriver::PathRule::Keep, "/send/?"},
        {"/send/", TestDriver::PathRule::Keep, "/send/?"},
        {"", TestDriver::PathRule::Keep, "/?"},
        {"/send", TestDriver::PathRule::Force, "/send/?"},
        {"", TestDriver::PathRule::Force, "/?"},
        {"/a/b.php", TestDriver::PathRule::Strip, "/a/b.php?"},
    };
    for (const auto& c : cases) {
        store("URL", QStringLiteral("http://") + server.address() + QLatin1String(c.path));
        TestDriver driver({.pathRule = c.rule});
        // The server keeps every request across the cases, so the index taken before the send
        // points at this case's request.
        const qsizetype before = server.requests().size();
        EXPECT_TRUE(driver.SendSMS(QStringLiteral("0041791234567"), QStringLiteral("Hi"), false)) << c.path;
        EXPECT_TRUE(
            requestLine(before).startsWith(QStringLiteral("GET ") + QLatin1String(c.target) + QStringLiteral("user=")))
            << c.path << " " << qPrintable(requestLine(before));
    }
}

TEST_F(DriverSkeleton, PortSettingIsRequiredAndUsed)
{
    const QString portOfServer = server.address().section(QLatin1Char(':'), 1);
    // The URL has no port, so only the Port setting can point the driver at the fake server.
    store("URL", QStringLiteral("http://127.0.0.1/send"));
    for (const char* port : {"", "0", "abc"}) {
        store("Port", QLatin1String(port));
        TestDriver driver({.hasPort = true});
        EXPECT_TRUE(driver.NeedSetup()) << port;
        EXPECT_FALSE(driver.SendSMS(QStringLiteral("0041791234567"), QStringLiteral("Hi"), false)) << port;
        EXPECT_EQ(driver.LastMessage(), QStringLiteral("Please setup the interface first!")) << port;
    }
    EXPECT_EQ(server.connectionCount(), 0);

    store("Port", portOfServer);
    TestDriver driver({.hasPort = true});
    EXPECT_FALSE(driver.NeedSetup());
    EXPECT_TRUE(driver.SendSMS(QStringLiteral("0041791234567"), QStringLiteral("Hi"), false));
    ASSERT_EQ(server.connectionCount(), 1);
    // The Host line names the URL's host; the port comes from the setting alone.
    EXPECT_TRUE(request(0).contains(QStringLiteral("\r\nHost: 127.0.0.1\r\n")));
}

TEST_F(DriverSkeleton, RequiredExtraSettingNeedsSetup)
{
    TestDriver optional({.settings = {{.name = QStringLiteral("Team")}}});
    EXPECT_FALSE(optional.NeedSetup());
    // Only a required setting with nothing stored asks for setup. A driver built after the store
    // no longer does.
    TestDriver required({.settings = {{.name = QStringLiteral("Team"), .required = true}}});
    EXPECT_TRUE(required.NeedSetup());
    store("Team", QStringLiteral("blue"));
    TestDriver configured({.settings = {{.name = QStringLiteral("Team"), .required = true}}});
    EXPECT_FALSE(configured.NeedSetup());
}

TEST_F(DriverSkeleton, FormPostCarriesTheBodyWithItsLength)
{
    TestDriver driver({.head = TestDriver::Head::FormPost});
    EXPECT_TRUE(driver.SendSMS(QStringLiteral("0041791234567"), QStringLiteral("Gr\u00fc\u00dfe"), false));
    // The body is the query string the GET form carries. "Grüße" is sent as the Latin-1 bytes of ü
    // and ß, percent-encoded (%FC, %DF). The body is plain ASCII, so its character count equals
    // the Content-Length in bytes.
    const QString body =
        QStringLiteral("user=shop&pw=s3cret&key=&to=0041791234567/41791234567/%2B41791234567&text=Gr%FC%DFe");
    EXPECT_EQ(request(0), QStringLiteral("POST /send HTTP/1.0\r\nHost: ") + server.address() +
                              QStringLiteral("\r\nUser-Agent: Pelmora/1.x\r\n"
                                             "Content-Type: application/x-www-form-urlencoded\r\n"
                                             "Content-Length: ") +
                              QString::number(body.size()) + QStringLiteral("\r\n\r\n") + body);
}

TEST_F(DriverSkeleton, EachTransportFailureGivesItsOwnMessage)
{
    LogCapture quiet(false);
    // The new capture starts from fresh settings again, so URL and credentials must be stored once
    // more.
    configure();
    // Short limits keep each failure under about a second instead of the default minute.
    clsIPCommunication::setWaitLimits({.answer = 300ms, .connection = 500ms, .quietGap = 100ms});
    // The server accepts but never reads, so writing the 32 MiB text stalls and runs into the
    // limit.
    server.setBehaviour(FakeServer::Behaviour::NotReading);
    TestDriver driver({});
    // Far more than the socket buffers of both ends hold, so the request is never taken.
    EXPECT_FALSE(driver.SendSMS(QStringLiteral("0041791234567"), QString(32 * 1024 * 1024, QLatin1Char('x')), false));
    EXPECT_EQ(driver.LastMessage(), QStringLiteral("Error while sending data"));

    // The second server reads the request but never answers, so the answer wait expires.
    FakeServer silent;
    silent.setBehaviour(FakeServer::Behaviour::Silent);
    ASSERT_TRUE(silent.start());
    store("URL", QStringLiteral("http://") + silent.address() + QStringLiteral("/send"));
    TestDriver waiting({});
    EXPECT_FALSE(waiting.SendSMS(QStringLiteral("0041791234567"), QStringLiteral("Hi"), false));
    EXPECT_EQ(waiting.LastMessage(), QStringLiteral("No response from server"));
}

// Under the program's own limits: a cancel that did not reach the exchange would hold the send for a minute.
TEST_F(DriverSkeleton, ACancelEndsTheSendAtOnceAndStopsAtThatRecipient)
{
    // The default limits wait 60 s for an answer (see the last test). Finishing under 5 s proves
    // the cancel ended the wait.
    clsIPCommunication::setWaitLimits({});
    server.setBehaviour(FakeServer::Behaviour::Silent);
    TestDriver driver({});
    // Nothing waits yet: nothing to end.
    driver.CancelSend();
    // Cancels as the first request arrives, while the driver waits for the answer. The handle is
    // kept so the later send runs without it.
    const QMetaObject::Connection cancel =
        QObject::connect(&server, &FakeServer::requestArrived, [&driver] { driver.CancelSend(); });
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(driver.SendManySms({QStringLiteral("0041791111111"), QStringLiteral("0041792222222")},
                                    QStringLiteral("Hi"), false));
    EXPECT_LT(elapsed.elapsed(), 5000);
    EXPECT_TRUE(driver.WasCancelled());
    EXPECT_EQ(driver.LastMessage(), QStringLiteral("cancelled while waiting for the gateway"));
    // One connection only: the second recipient is never tried.
    EXPECT_EQ(server.connectionCount(), 1);

    QObject::disconnect(cancel);
    server.setBehaviour(FakeServer::Behaviour::Answer);
    EXPECT_TRUE(driver.SendSMS(QStringLiteral("0041791234567"), QStringLiteral("Hi"), false));
    // A send after a cancelled one clears the cancelled state.
    EXPECT_FALSE(driver.WasCancelled());
}

TEST_F(DriverSkeleton, LastMessageIsClearedWhenASendStarts)
{
    TestDriver driver({});
    ASSERT_TRUE(driver.SendSMS(QStringLiteral("0041791234567"), QStringLiteral("Hi"), false));
    ASSERT_EQ(driver.LastMessage(), QStringLiteral("Server response: \r\nOK"));

    // While the second exchange waits, the first outcome is gone.
    server.setAnswer("HTTP/1.0 200 OK\r\n\r\nrefused");
    // The reply is held until releaseAnswers, so the timer below fires while the driver is still
    // waiting.
    server.setHoldAnswers(true);
    // The sentinel tells a timer that never fired apart from a message that was cleared.
    QString whileWaiting = QStringLiteral("not read");
    QTimer::singleShot(200ms, [&] {
        whileWaiting = driver.LastMessage();
        server.releaseAnswers();
    });
    // The "refused" body makes the send fail, and LastMessage then carries that body.
    EXPECT_FALSE(driver.SendSMS(QStringLiteral("0041791234567"), QStringLiteral("Hi"), false));
    EXPECT_EQ(whileWaiting, QString());
    EXPECT_EQ(driver.LastMessage(), QStringLiteral("Server response: \r\nrefused"));
}

TEST_F(DriverSkeleton, ShortSecretsAreMaskedOnlyWhereTheRequestCarriesThem)
{
    // Both passwords, and the key "OK", also occur in the status line, the answer and the text.
    // Masking must hit them only in the pw and key values of the request.
    for (const char* password : {"200", "1234"}) {
        // A fresh capture per password keeps each trace to one send. It resets the settings, so
        // configure runs again.
        LogCapture capture(true);
        configure();
        store("Login", QLatin1String(password));
        store("Key", QStringLiteral("OK"));
        server.setAnswer("HTTP/1.0 200 OK\r\n\r\nOK 200 for 0041791234567, ref 1234");
        TestDriver driver({});
        EXPECT_TRUE(driver.SendSMS(QStringLiteral("079 123 45 67"), QStringLiteral("1234 200 OK"), false));
        // The last request, since the server keeps the earlier ones. It shows the real secrets go
        // over the wire.
        ASSERT_TRUE(request(server.connectionCount() - 1)
                        .contains(QStringLiteral("&pw=") + QLatin1String(password) + QStringLiteral("&key=OK&")));

        EXPECT_EQ(driver.LastMessage(), QStringLiteral("Server response: \r\nOK 200 for 0041791234567, ref 1234"))
            << password;
        const QString trace = capture.trace();
        // Recipient and text stay readable while both secrets read "*****".
        EXPECT_TRUE(trace.contains(QStringLiteral("?user=shop&pw=*****&key=*****&to=0041791234567/41791234567/"
                                                  "%2B41791234567&text=1234+200+OK HTTP/1.0")))
            << password << "\n"
            << trace.toStdString();
        EXPECT_TRUE(trace.contains(QStringLiteral("HTTP/1.0 200 OK\r\n\r\nOK 200 for 0041791234567, ref 1234")))
            << password << "\n"
            << trace.toStdString();
    }
}

TEST(DriverExchange, WaitsSixtySecondsForAnAnswerUnlessTold)
{
    // Assigning limits and then passing an empty set restores the 60 s answer wait. This is the
    // reset TearDown relies on.
    EXPECT_EQ(clsIPCommunication::WaitLimits{}.answer, 60s);
    clsIPCommunication::setWaitLimits({.answer = 1s, .connection = 1s, .quietGap = 1s});
    clsIPCommunication::setWaitLimits({});
    EXPECT_EQ(clsIPCommunication::waitLimits().answer, 60s);
}
