/*
 * Drives clsIPCommunication against local fake servers over plain TCP and TLS and checks its
 * result codes, collected answer, end rules, wait limits, cancel and logging. Each fixture test
 * starts a FakeServer and sets the static wait limits (answer, connection, quiet gap), which
 * TearDown resets because every exchange in the process shares them. Requests and answers cross
 * the wire as ANSI bytes through codepage, so expected texts are built with the same conversion.
 * LogCapture reads the application log and trace, and ExchangeLog subclasses stand in for a
 * failing or switched-off log. One test reruns this test binary as a child with a preloaded
 * resolver.
 */
#include "net/clsIPCommunication.h"

#include "core/platform/ProgramError.h"
#include "core/platform/codepage.h"
#include "core/services/ExchangeLogFiles.h"
#include "core/services/VisibleText.h"
#include "core/services/bsLogFile.h"
#include "core/services/globals.h"
#include "support/FakeServer.h"
#include "support/LogCapture.h"
#include "support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Carries the password s3cret that the masking tests hide; it is sent as ANSI bytes like every
// request.
const QString Request = QStringLiteral("GET /send?text=Gr%FC%DFe&pw=s3cret HTTP/1.0\r\nHost: gw\r\n\r\n");
// A header block closed by its empty line and a short body: a complete answer under the first-data
// rule.
const QByteArray Ok = "HTTP/1.0 200 OK\r\n\r\nID: 1";

QString text(const QByteArray& bytes)
{
    // Decodes bytes the way the exchange decodes what it receives, so expected text compares equal
    // to ServerAnswer.
    return codepage::fromAnsi(bytes);
}

// The server at an authority ("host:port"), read as the drivers read their URL.
bsHelper::ServiceUrl at(const QString& authority, const QString& scheme = QStringLiteral("http"))
{
    // Going through the parser lets "https" select a TLS exchange and a bracketed IPv6 literal
    // keep its port, as later tests rely on.
    return bsHelper::ParseServiceUrl(scheme + QStringLiteral("://") + authority);
}

// A server no URL could name.
bsHelper::ServiceUrl serverAt(const QString& hostName, int port)
{
    // Filled by hand so values the parser would not produce, a name with spaces or a port above
    // 65535, reach the exchange; host and hostName are set alike.
    bsHelper::ServiceUrl server;
    server.host = hostName;
    server.hostName = hostName;
    server.port = port;
    return server;
}

// A log on a full disk: every write fails. Counts the writes tried.
class FullDiskLog : public ExchangeLog
{
public:
    void WriteAppLog(const QString&, bool) override { fail(); }
    void WriteTrace(bool, const QString&, const QString&) override { fail(); }
    void LogError(const QString&) override { fail(); }

    int writes = 0;

private:
    // The count is raised before the throw, so writes records every attempt even though each one
    // fails; the tests expect more than one, which shows the exchange goes on writing after a
    // failure.
    void fail()
    {
        ++writes;
        throw ProgramError(61, QStringLiteral("test"), QStringLiteral("Disk full ") + QString::number(writes));
    }
};

// A log that is off except for forced lines: records what the exchange hands it.
class LogOff : public ExchangeLog
{
public:
    // Says yes only for forced lines, so an exchange that asks first hands over nothing else;
    // trace lines are recorded as unforced, so any that slip through fail the check on forced.
    bool WritesAppLog(bool force) const override { return force; }
    bool WritesTrace() const override { return false; }
    void BeginExchange() override { ++begun; }
    void EndExchange() override { ++ended; }
    void WriteAppLog(const QString& text, bool force) override { lines.append({text, force}); }
    void WriteTrace(bool, const QString& head, const QString&) override { lines.append({head, false}); }
    void LogError(const QString& place) override { lines.append({place, true}); }

    // Each entry pairs the text with its force flag; LogError entries count as forced.
    QList<std::pair<QString, bool>> lines;
    int begun = 0;
    int ended = 0;
};

class IPCommunication : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        // Long enough never to end a test that expects an answer; tests of the limits shorten them.
        setLimits(20s, 20s, 100ms);
    }
    // The limits are static and shared by every exchange, so they go back to their defaults after
    // each test.
    void TearDown() override { clsIPCommunication::setWaitLimits({}); }

    static void setLimits(std::chrono::milliseconds answer, std::chrono::milliseconds connection,
                          std::chrono::milliseconds quietGap)
    {
        clsIPCommunication::setWaitLimits({answer, connection, quietGap});
    }

    int communicate(const QString& request = Request, int responseType = clsIPCommunication::FirstData)
    {
        return client.Communicate(at(server.address()), request, responseType);
    }

    LogCapture logs{true};
    FakeServer server;
    // Writes through the process-wide ExchangeLogFiles instance, the log the LogCapture members
    // read.
    clsIPCommunication client{ExchangeLogFiles::Instance()};
};

} // namespace

// Bytes above 127 cross the wire through the ANSI code page in both directions, as the expected
// texts show; one connection carries the one request.
TEST_F(IPCommunication, SendsTheRequestBytesAndReturnsTheAnswer)
{
    // Split into two literals so that "e" is not read as another hex digit of the escape before
    // it.
    server.setAnswer("HTTP/1.0 200 OK\r\n\r\nGr\xfc\xdf"
                     "e\x80");
    server.setCloseAfterAnswer(true);
    const QString request = QStringLiteral("GET /?t=\u00e4\u20ac HTTP/1.0\r\nHost: gw\r\n\r\n");

    EXPECT_EQ(communicate(request), clsIPCommunication::COMM_OK);
    EXPECT_EQ(client.ServerAnswer(), QStringLiteral("HTTP/1.0 200 OK\r\n\r\nGr\u00fc\u00dfe\u20ac"));
    ASSERT_EQ(server.connectionCount(), 1);
    EXPECT_EQ(server.requests().at(0), QByteArray("GET /?t=\xe4\x80 HTTP/1.0\r\nHost: gw\r\n\r\n"));
}

// Rules 0, 1 and 2 are first data, HTML close and Content-Length; result 1 is a complete answer
// and 4 no answer. The closing tag is found in any case and across chunks, the header name in any
// case but only among the headers.
TEST_F(IPCommunication, EndRulesDecideWhenTheAnswerIsComplete)
{
    struct Case
    {
        const char* name;
        int rule;
        QList<QByteArray> chunks;
        int result;
    };
    // Content-Length 10 with nine body bytes never completes, while Content-Length 2 with eleven
    // body bytes is met at once; a negative or unparsed length completes at once and a length too
    // large to hold never does.
    const Case cases[] = {
        {"first data", 0, {Ok}, 1},
        {"html close in upper case", 1, {"HTTP/1.0 200 OK\r\n\r\n<HTML>x</HTML>"}, 1},
        {"html close split between chunks", 1, {"HTTP/1.0 200 OK\r\n\r\n<html>x</ht", "ml>"}, 1},
        {"html close missing", 1, {"HTTP/1.0 200 OK\r\n\r\n<html>x"}, 4},
        {"content length met", 2, {"HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\n0123456789"}, 1},
        {"content length short by one", 2, {"HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\n012345678"}, 4},
        {"content length in other case", 2, {"HTTP/1.0 200 OK\r\ncontent-LENGTH: 2\r\n\r\nOK"}, 1},
        {"content length larger than the body", 2, {"HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nOK and more"}, 1},
        {"content length missing", 2, {Ok}, 4},
        {"content length only in the body", 2, {"HTTP/1.0 200 OK\r\n\r\nContent-Length: 0"}, 4},
        {"content length negative", 2, {"HTTP/1.0 200 OK\r\nContent-Length: -5\r\n\r\n"}, 1},
        {"content length not a number", 2, {"HTTP/1.0 200 OK\r\nContent-Length: many\r\n\r\n"}, 1},
        {"content length huge", 2, {"HTTP/1.0 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\nx"}, 4},
        {"headers without an empty line", 2, {"HTTP/1.0 200 OK\r\nContent-Length: 0\r\n"}, 4},
        // An unfinished header block is no answer yet, however long the server pauses.
        {"status line without line end", 0, {"HTTP/1.0 200 OK"}, 4},
    };
    for (const Case& c : cases) {
        FakeServer gateway;
        ASSERT_TRUE(gateway.start());
        gateway.setAnswerChunks(c.chunks, 50ms);
        // Cases that should succeed get a long answer limit, so only the rule can end them; cases
        // expected to fail get 500 ms, so the limit ends them quickly with result 4. Chunks come
        // 50 ms apart, inside the 100 ms quiet gap.
        setLimits(c.result == 1 ? 20s : 500ms, 20s, 100ms);
        clsIPCommunication exchange{ExchangeLogFiles::Instance()};
        EXPECT_EQ(exchange.Communicate(at(gateway.address()), Request, c.rule), c.result) << c.name;
        if (c.result == 1) {
            // On success the whole reply comes back, bytes beyond the announced length included.
            EXPECT_EQ(exchange.ServerAnswer(), text(c.chunks.join())) << c.name;
        }
    }
}

TEST_F(IPCommunication, AnswerInOneByteChunksIsCollectedWhole)
{
    const QByteArray answer = "HTTP/1.0 200 OK\r\nContent-Length: 12\r\n\r\n<html>ok</html>";
    QList<QByteArray> bytes;
    for (const char byte : answer) {
        bytes.append(QByteArray(1, byte));
    }
    server.setAnswerChunks(bytes, 1ms);
    // Both exchanges run against the same byte-by-byte answer; the HTML rule ends at the closing
    // tag, which arrives one character at a time.
    for (const int rule : {clsIPCommunication::HtmlClose, clsIPCommunication::ContentLength}) {
        EXPECT_EQ(communicate(Request, rule), clsIPCommunication::COMM_OK) << rule;
    }
    // The last exchange used Content-Length 12, and the body "<html>ok</html>" has 15 bytes, so it
    // ended three bytes short of the end.
    EXPECT_EQ(client.ServerAnswer(), text(answer.left(answer.size() - 3)));
}

TEST_F(IPCommunication, ServerClosingAfterDataEndsTheWaitWithTheAnswer)
{
    server.setAnswerChunks({"HTTP/1.0 200 OK\r\n", "\r\nshort"}, 50ms);
    server.setCloseAfterAnswer(true);
    // No Content-Length header, so the rule alone never completes; the server's close ends the
    // wait with what arrived.
    EXPECT_EQ(communicate(Request, clsIPCommunication::ContentLength), clsIPCommunication::COMM_OK);
    EXPECT_EQ(client.ServerAnswer(), QStringLiteral("HTTP/1.0 200 OK\r\n\r\nshort"));
    EXPECT_TRUE(logs.appLog().contains(QStringLiteral("*Connection Closed\r\n")));
}

TEST_F(IPCommunication, AnswerIsJudgedOnlyWhenComplete)
{
    // The quiet gap is far shorter than the pauses: only a complete answer may end the wait.
    setLimits(1500ms, 20s, 100ms);
    const QByteArray length = "HTTP/1.0 200 OK\r\nContent-Length: 8\r\n\r\n";
    struct Case
    {
        const char* name;
        int rule;
        QList<QByteArray> chunks;
        bool close;
        int result;
    };
    // Each chunk follows 400 ms after the one before, four times the quiet gap. "ERR: 001" is
    // exactly the announced eight bytes and "ERR" three, so a close after "ERR" is result 4 under
    // every rule, and without a close the 1500 ms limit ends it.
    const Case cases[] = {
        {"refusal late after the headers", 0, {length, "ERR: 001"}, false, 1},
        {"body late after a header block without length", 0, {"HTTP/1.0 200 OK\r\n\r\n", "FAIL: no credit"}, false, 1},
        {"header block announcing no body", 0, {"HTTP/1.0 204 No Content\r\n\r\n"}, false, 1},
        {"status line split by a pause", 0, {"HTTP/1.0 2", "00 OK\r\n\r\nID: 1"}, true, 1},
        {"header block split by a pause", 0, {"HTTP/1.0 200 OK\r\n", "\r\nID: 1"}, true, 1},
        {"close before the announced length", 0, {length, "ERR"}, true, 4},
        {"close before the announced length, length rule", 2, {length, "ERR"}, true, 4},
        {"close before the announced length, html rule", 1, {length, "<ht"}, true, 4},
        {"close with the announced length met", 0, {length, "ERR: 001"}, true, 1},
        {"announced length never met", 0, {length, "ERR"}, false, 4},
    };
    for (const Case& c : cases) {
        FakeServer gateway;
        ASSERT_TRUE(gateway.start());
        gateway.setAnswerChunks(c.chunks, 400ms);
        gateway.setCloseAfterAnswer(c.close);
        clsIPCommunication exchange{ExchangeLogFiles::Instance()};
        EXPECT_EQ(exchange.Communicate(at(gateway.address()), Request, c.rule), c.result) << c.name;
        if (c.result == 1) {
            EXPECT_EQ(exchange.ServerAnswer(), text(c.chunks.join())) << c.name;
        }
    }
}

TEST_F(IPCommunication, ServerClosingWithoutDataIsNoAnswer)
{
    server.setAnswer(QByteArray());
    server.setCloseAfterAnswer(true);
    // Result 4 and an empty answer: a close ends the wait with success only once data has arrived,
    // as the earlier close test shows.
    EXPECT_EQ(communicate(), clsIPCommunication::COMM_NO_ANSWER);
    EXPECT_EQ(client.ServerAnswer(), QString());
}

TEST_F(IPCommunication, FirstDataRuleTakesTheRestUntilContentLengthOrClose)
{
    // A 20 s quiet gap leaves only the announced length or a close to end these exchanges.
    setLimits(20s, 20s, 20s);
    server.setAnswerChunks({"HTTP/1.0 200 OK\r\nContent-Length: 6\r\n\r\nabc", "def", "never taken"}, 100ms);
    // "abc" plus "def" meets Content-Length 6, so the third chunk is never collected.
    EXPECT_EQ(communicate(), clsIPCommunication::COMM_OK);
    EXPECT_EQ(client.ServerAnswer(), QStringLiteral("HTTP/1.0 200 OK\r\nContent-Length: 6\r\n\r\nabcdef"));

    FakeServer closing;
    ASSERT_TRUE(closing.start());
    closing.setAnswerChunks({"HTTP/1.0 200 OK\r\n\r\nabc", "def"}, 100ms);
    closing.setCloseAfterAnswer(true);
    // The same client is reused on another server; ServerAnswer then holds only this exchange's
    // reply.
    EXPECT_EQ(client.Communicate(at(closing.address()), Request, 0), clsIPCommunication::COMM_OK);
    EXPECT_EQ(client.ServerAnswer(), QStringLiteral("HTTP/1.0 200 OK\r\n\r\nabcdef"));
}

TEST_F(IPCommunication, FirstDataRuleEndsWhenTheServerFallsQuiet)
{
    setLimits(20s, 20s, 200ms);
    // The server stays open; its silence beyond the 200 ms quiet gap is what ends the wait.
    server.setAnswer("HTTP/1.0 200 OK\r\n\r\nabc");
    EXPECT_EQ(communicate(), clsIPCommunication::COMM_OK);
    EXPECT_EQ(client.ServerAnswer(), QStringLiteral("HTTP/1.0 200 OK\r\n\r\nabc"));
}

TEST_F(IPCommunication, SilentServersRunIntoTheAnswerLimit)
{
    setLimits(300ms, 20s, 20s);
    // Silent takes the request and never answers; NotReading never reads it. The short request
    // fits in the socket buffers, so either way it counts as sent and the 300 ms answer limit ends
    // the wait, on one connection only.
    for (const auto behaviour : {FakeServer::Behaviour::Silent, FakeServer::Behaviour::NotReading}) {
        FakeServer gateway;
        ASSERT_TRUE(gateway.start());
        gateway.setBehaviour(behaviour);
        clsIPCommunication exchange{ExchangeLogFiles::Instance()};
        EXPECT_EQ(exchange.Communicate(at(gateway.address()), Request, 0), clsIPCommunication::COMM_NO_ANSWER);
        EXPECT_EQ(gateway.connectionCount(), 1);
    }
}

TEST_F(IPCommunication, RequestTheServerNeverTakesIsASendFailure)
{
    LogCapture quiet(false);
    // The 500 ms connection limit is what ends the blocked send here; the 20 s answer limit never
    // comes into play.
    setLimits(20s, 500ms, 20s);
    server.setBehaviour(FakeServer::Behaviour::NotReading);
    // Far more than the socket buffers of both ends hold.
    const QString request = QString(32 * 1024 * 1024, QLatin1Char('x'));
    EXPECT_EQ(client.Communicate(at(server.address()), request, 0), clsIPCommunication::COMM_SEND_FAILED);
    EXPECT_TRUE(quiet.appLog().contains(QStringLiteral("*clsIPCommunication:ConnectToServer No=10060 "
                                                       "Src=clsIPCommunication Desc=Send timed out\r\n")));
}

TEST_F(IPCommunication, EndlessAnswerIsCutAtTheLimit)
{
    server.setBehaviour(FakeServer::Behaviour::Endless);
    // The server sends without end; the exchange stops once MaxAnswerBytes is reached, closes the
    // connection and reports no answer.
    EXPECT_EQ(communicate(), clsIPCommunication::COMM_NO_ANSWER);
    EXPECT_LE(client.ServerAnswer().size(), clsIPCommunication::MaxAnswerBytes);
    EXPECT_TRUE(logs.appLog().contains(QStringLiteral("*clsIPCommunication:DataArrival No=7 Src=clsIPCommunication "
                                                      "Desc=Answer longer than 1048576 bytes, connection closed\r\n")));
}

TEST_F(IPCommunication, ConnectionFailuresAreResult2WithAForcedLogLine)
{
    LogCapture quiet(false);
    QTcpServer closed;
    // Listening on port 0 picks a free port; closing right after leaves nothing behind it, so
    // connecting is refused.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QString refused = QStringLiteral("127.0.0.1:") + QString::number(closed.serverPort());
    closed.close();
    struct Case
    {
        bsHelper::ServiceUrl server;
        QString logged;
    };
    // The lookup failure is matched only up to its colon, so the resolver's wording does not
    // matter; port 70000 is rejected as error 380.
    const Case cases[] = {
        {at(refused), QStringLiteral("*Communication Error 0:Connection refused\r\n")},
        {serverAt(QStringLiteral("no such host"), 80), QStringLiteral("*Communication Error 2:")},
        // A port out of range, as a Port setting can hold one.
        {serverAt(QStringLiteral("127.0.0.1"), 70000),
         QStringLiteral("*clsIPCommunication:ConnectToServer No=380 Src=clsIPCommunication Desc=Invalid port: 70000")},
    };
    for (const Case& c : cases) {
        clsIPCommunication exchange{ExchangeLogFiles::Instance()};
        EXPECT_EQ(exchange.Communicate(c.server, Request, 0), clsIPCommunication::COMM_NO_CONNECTION)
            << c.server.host.toStdString();
        EXPECT_TRUE(quiet.appLog().contains(c.logged)) << quiet.appLog().toStdString();
    }
    EXPECT_FALSE(quiet.appLog().contains(QStringLiteral("Connecting to")));
}

TEST_F(IPCommunication, BracketedIpv6ServerConnectsToItsPort)
{
    QTcpServer listener;
    if (!listener.listen(QHostAddress::LocalHostIPv6, 0)) {
        GTEST_SKIP() << "no IPv6 loopback";
    }
    setLimits(300ms, 20s, 20s);
    const QString literal = QStringLiteral("[::1]:") + QString::number(listener.serverPort());
    // The listener never answers: connected and sent, then no answer.
    EXPECT_EQ(client.Communicate(at(literal), Request, 0), clsIPCommunication::COMM_NO_ANSWER);
    // The listener never accepts or answers; a pending connection proves the exchange reached
    // [::1] at the given port, and the 300 ms answer limit ends it with result 4.
    EXPECT_TRUE(listener.hasPendingConnections());
}

TEST_F(IPCommunication, HostNameIsLookedUpAndEveryAddressTried)
{
    // "localhost" may give ::1 before 127.0.0.1, where the server listens.
    server.setAnswer(Ok);
    const QString named = QStringLiteral("localhost:") + QString::number(server.serverPort());
    EXPECT_EQ(client.Communicate(at(named), Request, 0), clsIPCommunication::COMM_OK);
    EXPECT_EQ(client.ServerAnswer(), text(Ok));
}

// Run only as the child of the test below, with a resolver that never answers.
TEST(HostLookupChild, DISABLED_ExchangeWhileTheResolverHangs)
{
    // Disabled so ordinary runs skip it; the test below starts it in a child with the resolver
    // preloaded. Outside the fixture, the limits are set and reset here, and 500 ms must bound a
    // lookup that never returns.
    clsIPCommunication::setWaitLimits({20s, 500ms, 100ms});
    clsIPCommunication exchange{ExchangeLogFiles::Instance()};
    EXPECT_EQ(exchange.Communicate(at(QStringLiteral("gw.example.com")), Request, 0),
              clsIPCommunication::COMM_NO_CONNECTION);
    clsIPCommunication::setWaitLimits({});
}

TEST(HostLookup, LookupThatNeverAnswersHoldsNeitherTheExchangeNorTheProgramsEnd)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), testenv::buildDir() + QStringLiteral("/libslow_resolver.so"));
    // A sanitized build loads its runtime after the preloaded resolver.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0"));
    child.setProcessEnvironment(environment);
    QElapsedTimer elapsed;
    elapsed.start();
    child.start(testenv::buildDir() + QStringLiteral("/wire_tests"),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=HostLookupChild.DISABLED_ExchangeWhileTheResolverHangs")});
    // Allows 100 s so a hung child fails the assertion instead of holding the run.
    ASSERT_TRUE(child.waitForFinished(100000));
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // The pass line guards against a filter that matches nothing, which would also exit with 0.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    // The resolver sleeps for a minute; the child ends long before.
    EXPECT_LT(elapsed.elapsed(), 20000);
}

TEST_F(IPCommunication, ConnectionWaitIsBounded)
{
    // A 300 ms connection limit and a long answer limit, so only the connection wait can end these
    // two exchanges.
    setLimits(20s, 300ms, 20s);
    FakeServer unreachable;
    unreachable.setBehaviour(FakeServer::Behaviour::Unreachable);
    ASSERT_TRUE(unreachable.start());
    // Unreachable accepts no connection at all, so the wait for the connection itself runs out.
    EXPECT_EQ(client.Communicate(at(unreachable.address()), Request, 0), clsIPCommunication::COMM_NO_CONNECTION);

    // A TLS client at a server that never answers the handshake.
    server.setBehaviour(FakeServer::Behaviour::Silent);
    clsIPCommunication tls(ExchangeLogFiles::Instance());
    EXPECT_EQ(tls.Communicate(at(server.address(), QStringLiteral("https")), Request, 0),
              clsIPCommunication::COMM_NO_CONNECTION);

    const QString timedOut = QStringLiteral("*clsIPCommunication:ConnectToServer No=10060 Src=clsIPCommunication "
                                            "Desc=Connection timed out\r\n");
    // One timeout line per exchange: the TLS handshake falls under the connection limit like the
    // TCP connect.
    EXPECT_EQ(logs.appLog().count(timedOut), 2);
    EXPECT_EQ(unreachable.connectionCount(), 0);
}

TEST_F(IPCommunication, ConnectsToTheHostAndPortItIsGiven)
{
    server.setAnswer(Ok);
    EXPECT_EQ(client.Communicate(at(server.address()), Request, 0), clsIPCommunication::COMM_OK);
    // The trace heads each sent block with *S* and the server's host:port.
    EXPECT_TRUE(logs.trace().contains(QStringLiteral("*S*") + server.address() + QStringLiteral("*\r\n")));

    // A port set apart from the URL, as a Port setting gives one, is the one connected to.
    for (const QString& url : {QStringLiteral("127.0.0.1:1"), QStringLiteral("127.0.0.1")}) {
        // The URL's own port, 1 or none at all, is overridden by the port field, so all three
        // exchanges reach the same server.
        bsHelper::ServiceUrl elsewhere = at(url);
        elsewhere.port = server.serverPort();
        EXPECT_EQ(client.Communicate(elsewhere, Request, 0), clsIPCommunication::COMM_OK) << url.toStdString();
    }
    EXPECT_EQ(server.connectionCount(), 3);
}

TEST_F(IPCommunication, WritesEveryExchangeLineWithSecretsHidden)
{
    server.setAnswer("HTTP/1.0 200 OK\r\n\r\necho s3cret");
    server.setCloseAfterAnswer(true);
    client.setSecrets({QStringLiteral("s3cret"), QString()});
    ASSERT_EQ(communicate(), clsIPCommunication::COMM_OK);

    // Every secret is replaced by five stars, whatever its length: the six characters of s3cret
    // become *****.
    const QString masked = QStringLiteral("GET /send?text=Gr%FC%DFe&pw=***** HTTP/1.0\r\nHost: gw\r\n\r\n");
    const QString app = logs.appLog();
    const QStringList lines = {
        QStringLiteral("*Connecting to ") + server.address() + QStringLiteral("\r\n"),
        QStringLiteral("*Send: ") + masked + QStringLiteral("\r\n"),
        QStringLiteral("*Receiving data from 127.0.0.1\r\n"),
        QStringLiteral("*HTTP/1.0 200 OK\r\n\r\necho *****\r\n"),
        QStringLiteral("*Connection Closed\r\n"),
    };
    // Each line must be found at or after the previous one, which checks their order; max keeps a
    // missing line from restarting the search at -1.
    qsizetype from = 0;
    for (const QString& line : lines) {
        const qsizetype at = app.indexOf(line, from);
        EXPECT_GE(at, from) << line.toStdString() << "\nin\n" << app.toStdString();
        from = std::max(at, from);
    }
    const QString trace = logs.trace();
    EXPECT_TRUE(trace.contains(QStringLiteral("*S*") + server.address() + QStringLiteral("*\r\n") + masked +
                               QStringLiteral("\r\n")));
    EXPECT_TRUE(trace.contains(QStringLiteral("*R*") + server.address() +
                               QStringLiteral("*\r\nHTTP/1.0 200 OK\r\n\r\necho *****\r\n")));
    EXPECT_FALSE(app.contains(QStringLiteral("s3cret")));
    EXPECT_FALSE(trace.contains(QStringLiteral("s3cret")));
}

TEST_F(IPCommunication, ALogThatIsOffIsHandedOnlyForcedLines)
{
    server.setAnswer("HTTP/1.0 200 OK\r\n\r\necho s3cret");
    server.setCloseAfterAnswer(true);
    LogOff log;
    {
        clsIPCommunication quiet(log);
        quiet.setSecrets({QStringLiteral("s3cret")});
        ASSERT_EQ(quiet.Communicate(at(server.address()), Request, clsIPCommunication::FirstData),
                  clsIPCommunication::COMM_OK);
        // An answered exchange hands this log nothing, not even its trace.
        EXPECT_TRUE(log.lines.isEmpty()) << log.lines.value(0).first.toStdString();
        // A refused connection still writes its forced lines.
        server.close();
        EXPECT_EQ(quiet.Communicate(at(server.address()), Request, clsIPCommunication::FirstData),
                  clsIPCommunication::COMM_NO_CONNECTION);
    }
    ASSERT_FALSE(log.lines.isEmpty());
    for (const auto& [text, forced] : log.lines) {
        EXPECT_TRUE(forced) << text.toStdString();
    }
    // BeginExchange and EndExchange run once per Communicate call, whether the connection succeeds
    // or is refused.
    EXPECT_EQ(log.begun, 2);
    EXPECT_EQ(log.ended, 2);
}

TEST_F(IPCommunication, RequestSpansHideExactlyThoseCharacters)
{
    // A short password that also stands elsewhere in the request: only its own place is hidden.
    const QString request = QStringLiteral("GET /s?pw=200&to=41200200 HTTP/1.0\r\nHost: gw\r\n\r\n");
    server.setAnswer("HTTP/1.0 200 OK\r\n\r\nID: 200");
    server.setCloseAfterAnswer(true);
    client.setSecrets({QStringLiteral("200")});
    // A span of 3 characters at offset 10 covers the digits after "pw="; the other two "200" in
    // the request stay visible, and the wire bytes carry the password unmasked.
    client.setRequestSecrets({{10, 3}});
    ASSERT_EQ(communicate(request), clsIPCommunication::COMM_OK);
    EXPECT_EQ(server.requests().value(0), codepage::toAnsi(request));

    const QString masked = QStringLiteral("GET /s?pw=*****&to=41200200 HTTP/1.0\r\nHost: gw\r\n\r\n");
    EXPECT_TRUE(logs.appLog().contains(QStringLiteral("*Send: ") + masked + QStringLiteral("\r\n")))
        << logs.appLog().toStdString();
    EXPECT_TRUE(logs.trace().contains(QStringLiteral("*\r\n") + masked + QStringLiteral("\r\n")))
        << logs.trace().toStdString();
    // Too short to be looked for in the answer.
    EXPECT_TRUE(logs.trace().contains(QStringLiteral("*\r\nHTTP/1.0 200 OK\r\n\r\nID: 200\r\n")))
        << logs.trace().toStdString();
}

TEST_F(IPCommunication, LogThatCannotBeWrittenNeverChangesTheOutcome)
{
    setLimits(20s, 20s, 100ms);
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QString refused = QStringLiteral("127.0.0.1:") + QString::number(closed.serverPort());
    closed.close();
    struct Case
    {
        const char* name;
        QString server;
        int result;
    };
    server.setAnswer(Ok);
    const Case cases[] = {
        {"answered", server.address(), clsIPCommunication::COMM_OK},
        {"refused", refused, clsIPCommunication::COMM_NO_CONNECTION},
    };
    // Each case runs on its own FullDiskLog; the thrown errors must change neither the result nor,
    // afterwards, the fixture's client.
    for (const Case& c : cases) {
        FullDiskLog log;
        clsIPCommunication exchange(log);
        EXPECT_EQ(exchange.Communicate(at(c.server), Request, 0), c.result) << c.name;
        EXPECT_GT(log.writes, 1) << c.name;
    }
    EXPECT_EQ(client.Communicate(at(server.address()), Request, 0), clsIPCommunication::COMM_OK);
    EXPECT_EQ(client.ServerAnswer(), text(Ok));
}

TEST_F(IPCommunication, ProgramLogReportsAFailedWriteOnce)
{
    // A folder where the application log should be: no line can be written.
    QTemporaryDir folder;
    AppLogFile = folder.path();
    // The log writer reports the first failure of the run (an error box in the program).
    QStringList boxes;
    // The previous report is kept and put back before any assertion, since a failing ASSERT would
    // return early and leave installed a lambda that captures a local.
    const bsLogFile::FailureReport previous =
        bsLogFile::SetFailureReport([&boxes](const QString& message) { boxes.append(message); });
    server.setAnswer(Ok);
    for (int send = 0; send < 2; ++send) {
        clsIPCommunication exchange{ExchangeLogFiles::Instance()};
        EXPECT_EQ(exchange.Communicate(at(server.address()), Request, 0), clsIPCommunication::COMM_OK);
        EXPECT_EQ(exchange.ServerAnswer(), text(Ok));
    }
    bsLogFile::SetFailureReport(previous);
    // Two exchanges with failing writes give exactly one report, and it names the folder.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.at(0).contains(folder.path())) << boxes.at(0).toStdString();
    // The trace is still written.
    EXPECT_TRUE(logs.trace().contains(QStringLiteral("\r\nHTTP/1.0 200 OK\r\n\r\nID: 1\r\n")));
}

// While receiving, the exchange holds back a tail that may begin a secret until the next chunk or
// the close shows what follows; what is held is then written as its own line.
TEST_F(IPCommunication, SecretSplitBetweenChunksIsHiddenInTheLogs)
{
    setLimits(20s, 20s, 20s);
    const QByteArray head = "HTTP/1.0 200 OK\r\n\r\n";
    const QString shownHead = text(head);
    struct Case
    {
        const char* name;
        QString secret;
        QList<QByteArray> chunks;
        // The received text as the log lines show it, one line per entry.
        QStringList shown;
        QStringList neverLogged;
    };
    // "echo s3c" is logged as "echo " with "s3c" held; the next chunk "ret done" completes the
    // secret, so the second line is "***** done". With "s3" followed by "x done" no secret forms
    // and the held text is written as it came. In the abcabc case the held "ab" plus "c" completes
    // overlapping matches, all hidden under one run of stars; in the last case the secret arrives
    // percent-encoded with the escape split between chunks.
    const Case cases[] = {
        {"split in the middle",
         QStringLiteral("s3cret"),
         {head + "echo s3c", "ret done"},
         {shownHead + QStringLiteral("echo "), QStringLiteral("***** done")},
         {QStringLiteral("s3cret"), QStringLiteral("echo s3c"), QStringLiteral("ret done")}},
        {"held start of no secret",
         QStringLiteral("s3cret"),
         {head + "echo s3", "x done"},
         {shownHead + QStringLiteral("echo "), QStringLiteral("s3x done")},
         {}},
        {"held start when the server closes",
         QStringLiteral("s3cret"),
         {head + "echo s3c"},
         {shownHead + QStringLiteral("echo "), QStringLiteral("s3c")},
         {}},
        {"secret reaching into the held end",
         QStringLiteral("abcabc"),
         {head + "key abcabcab", "c."},
         {shownHead + QStringLiteral("key "), QStringLiteral("*****.")},
         {QStringLiteral("key ab")}},
        {"percent-encoded echo split in an escape",
         QStringLiteral("s3cret pass"),
         {head + "echo s3cret%2", "0pass done"},
         {shownHead + QStringLiteral("echo "), QStringLiteral("***** done")},
         {QStringLiteral("echo s3cret")}},
    };
    for (const Case& c : cases) {
        LogCapture capture(true);
        FakeServer gateway;
        ASSERT_TRUE(gateway.start());
        gateway.setAnswerChunks(c.chunks, 100ms);
        gateway.setCloseAfterAnswer(true);
        clsIPCommunication exchange{ExchangeLogFiles::Instance()};
        exchange.setSecrets({c.secret});
        ASSERT_EQ(exchange.Communicate(at(gateway.address()), Request, 0), clsIPCommunication::COMM_OK) << c.name;
        EXPECT_EQ(exchange.ServerAnswer(), text(c.chunks.join())) << c.name;

        const QString app = capture.appLog();
        const QString trace = capture.trace();
        qsizetype appFrom = 0;
        qsizetype traceFrom = 0;
        for (const QString& line : c.shown) {
            // Every shown line must appear in order, with a * prefix in the application log and
            // under its own *R* header in the trace.
            const qsizetype appAt = app.indexOf(QLatin1Char('*') + line + QStringLiteral("\r\n"), appFrom);
            EXPECT_GE(appAt, appFrom) << c.name << ": " << line.toStdString() << "\nin\n" << app.toStdString();
            appFrom = std::max(appAt, appFrom);
            const qsizetype traceAt = trace.indexOf(QStringLiteral("*R*") + gateway.address() +
                                                        QStringLiteral("*\r\n") + line + QStringLiteral("\r\n"),
                                                    traceFrom);
            EXPECT_GE(traceAt, traceFrom) << c.name << ": " << line.toStdString() << "\nin\n" << trace.toStdString();
            traceFrom = std::max(traceAt, traceFrom);
        }
        // All shown lines, the held tail included, come before the close is logged.
        EXPECT_LT(appFrom, app.indexOf(QStringLiteral("*Connection Closed\r\n"))) << c.name;
        for (const QString& piece : c.neverLogged) {
            EXPECT_FALSE(app.contains(piece)) << c.name << ": " << piece.toStdString();
            EXPECT_FALSE(trace.contains(piece)) << c.name << ": " << piece.toStdString();
        }
    }
}

// All 256 byte values plus three NULs; equal sizes show each byte decodes to exactly one
// character.
TEST_F(IPCommunication, BinaryAnswerComesBackByteForByte)
{
    QByteArray answer = "HTTP/1.0 200 OK\r\n\r\n";
    for (int byte = 0; byte < 256; ++byte) {
        answer.append(static_cast<char>(byte));
    }
    answer.append(QByteArray(3, '\0'));
    server.setAnswer(answer);
    server.setCloseAfterAnswer(true);
    EXPECT_EQ(communicate(), clsIPCommunication::COMM_OK);
    EXPECT_EQ(client.ServerAnswer().size(), answer.size());
    EXPECT_EQ(client.ServerAnswer(), text(answer));
    // The trace holds every byte too, its control characters written as text, as for any outside text.
    using bsHelper::KeptControl;
    EXPECT_TRUE(logs.trace().contains(
        bsHelper::VisibleText(text(answer), KeptControl::Tab | KeptControl::LineBreaks | KeptControl::CarriageReturn)));
}

TEST_F(IPCommunication, NestedLogCaptureHandsTheLogsBack)
{
    server.setAnswer(Ok);
    {
        LogCapture quiet(false);
        EXPECT_EQ(communicate(), clsIPCommunication::COMM_OK);
        EXPECT_EQ(quiet.appLog(), QString());
    }
    EXPECT_EQ(communicate(), clsIPCommunication::COMM_OK);
    // One Connecting line: the first exchange's lines never reached the outer capture, and after
    // the inner one ended the second's did.
    EXPECT_EQ(logs.appLog().count(QStringLiteral("*Connecting to ")), 1);
}

TEST_F(IPCommunication, WindowEventsRunWhileTheAnswerIsAwaited)
{
    server.setAnswer(Ok);
    server.setHoldAnswers(true);
    int ticks = 0;
    QTimer timer;
    // The server answers only after the timer has fired a few times, which it can do only if events run.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++ticks == 3) {
            server.releaseAnswers();
        }
    });
    timer.start(10ms);
    EXPECT_EQ(communicate(), clsIPCommunication::COMM_OK);
    EXPECT_GE(ticks, 3);
}

// A user who stops waiting: the cancel ends any wait at once, under the program's own limits, and closes the
// connection; the exchange then serves the next request as if nothing had happened.
TEST_F(IPCommunication, ACancelEndsEveryWaitAtOnceAndClosesTheConnection)
{
    clsIPCommunication::setWaitLimits({});
    FakeServer silent;
    silent.setBehaviour(FakeServer::Behaviour::Silent);
    ASSERT_TRUE(silent.start());
    FakeServer unreachable;
    unreachable.setBehaviour(FakeServer::Behaviour::Unreachable);
    ASSERT_TRUE(unreachable.start());
    struct Case
    {
        const char* name;
        bsHelper::ServiceUrl server;
        // True once the exchange waits at the step the case is about.
        std::function<bool()> waiting;
        // Connections to the silent server closed by the end of the case, this one's included.
        int closedAtSilent;
    };
    // The answer case cancels once the full request, ending in its empty line, has arrived, the
    // TLS case once the second connection is up, the unreachable case at the first tick.
    // closedAtSilent counts up across cases: the first two each close one connection at the silent
    // server, the third none.
    const Case cases[] = {
        {"for the answer", at(silent.address()), [&silent] { return silent.requests().value(0).endsWith("\r\n\r\n"); },
         1},
        {"for the TLS handshake", at(silent.address(), QStringLiteral("https")),
         [&silent] { return silent.connectionCount() == 2; }, 2},
        {"for the connection", at(unreachable.address()), [] { return true; }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture(true);
        QTimer poll;
        // The poll fires from the event loop the exchange runs while it waits, stops itself and
        // cancels once.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (c.waiting()) {
                poll.stop();
                client.Cancel();
            }
        });
        poll.start(20ms);
        QElapsedTimer elapsed;
        elapsed.start();
        EXPECT_EQ(client.Communicate(c.server, Request, 0), clsIPCommunication::COMM_CANCELLED);
        EXPECT_LT(elapsed.elapsed(), 5000);
        EXPECT_TRUE(QTest::qWaitFor([&silent, &c] { return silent.closedCount() == c.closedAtSilent; }, 5000));
        const QString log = capture.appLog();
        EXPECT_TRUE(log.contains(QStringLiteral("*Exchange with 127.0.0.1 cancelled\r\n"))) << log.toStdString();
        // A cancel is logged as such and writes no error line.
        EXPECT_FALSE(log.contains(QStringLiteral("*clsIPCommunication:"))) << log.toStdString();
    }
    // The same client, cancelled three times, still completes a normal exchange.
    server.setAnswer(Ok);
    EXPECT_EQ(communicate(), clsIPCommunication::COMM_OK);
    EXPECT_EQ(client.ServerAnswer(), text(Ok));
}

// The default TLS configuration is process-wide: it is saved when the fixture is built, before
// SetUp or any test touches it, and restored in TearDown.
class IPCommunicationTls : public IPCommunication
{
protected:
    void SetUp() override
    {
        IPCommunication::SetUp();
        certificates = createTestCertificates();
        ASSERT_FALSE(certificates.server.isNull());
        ASSERT_FALSE(certificates.key.isNull());
        ASSERT_TRUE(tlsServer.startTls(certificates.server, certificates.key));
        tlsServer.setAnswer(Ok);
    }
    void TearDown() override
    {
        QSslConfiguration::setDefaultConfiguration(systemDefault);
        IPCommunication::TearDown();
    }

    void trustTestAuthority()
    {
        QSslConfiguration configuration = systemDefault;
        // Adding the test authority to the default configuration is what lets the exchange's TLS
        // sockets accept the server's certificate.
        configuration.addCaCertificate(certificates.authority);
        QSslConfiguration::setDefaultConfiguration(configuration);
    }

    const QSslConfiguration systemDefault = QSslConfiguration::defaultConfiguration();
    TestCertificates certificates;
    FakeServer tlsServer;
};

TEST_F(IPCommunicationTls, TrustedCertificateCarriesTheExchange)
{
    trustTestAuthority();
    clsIPCommunication exchange{ExchangeLogFiles::Instance()};
    EXPECT_EQ(exchange.Communicate(at(tlsServer.address(), QStringLiteral("https")), Request, 0),
              clsIPCommunication::COMM_OK);
    EXPECT_EQ(exchange.ServerAnswer(), text(Ok));
    EXPECT_EQ(tlsServer.requests().value(0), codepage::toAnsi(Request));

    // Sent in full over TLS, then no answer: result 4, not a send failure.
    setLimits(300ms, 20s, 20s);
    tlsServer.setBehaviour(FakeServer::Behaviour::Silent);
    clsIPCommunication unanswered{ExchangeLogFiles::Instance()};
    EXPECT_EQ(unanswered.Communicate(at(tlsServer.address(), QStringLiteral("https")), Request, 0),
              clsIPCommunication::COMM_NO_ANSWER);
    // The second request arrived whole, so the failure is the missing answer.
    EXPECT_EQ(tlsServer.requests().value(1), codepage::toAnsi(Request));
}

TEST_F(IPCommunicationTls, UntrustedCertificateCannotConnect)
{
    LogCapture quiet(false);
    EXPECT_EQ(client.Communicate(at(tlsServer.address(), QStringLiteral("https")), Request, 0),
              clsIPCommunication::COMM_NO_CONNECTION);
    EXPECT_TRUE(quiet.appLog().contains(QStringLiteral("*Certificate of 127.0.0.1 refused: ")));
    // No request bytes reach the server when the certificate is refused.
    EXPECT_TRUE(tlsServer.requests().value(0).isEmpty());
}
