// One send as the send dialog and the command line make it, and a close of the program requested while it runs.

#include "core/drivers/GatewayCatalogue.h"
#include "core/platform/codepage.h"
#include "core/program/SendAndLog.h"
#include "core/services/DeferredClose.h"
#include "core/services/bsLogFile.h"
#include "core/services/clsSettings.h"
#include "core/services/globals.h"
#include "core/services/varnokbinding.h"
#include "support/FakeServer.h"
#include "support/LogCapture.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The settings group that the catalogue's row 13 driver reads, created in SetUp. The four values
// written to it make that driver ready to send.
const QString Subkey = clsSettings::MainKey() + QStringLiteral("\\CLICKATELL");

class SendAndLogTest : public ::testing::Test
{
protected:
    // The fake gateway answers each request once with "ID: 42" and then closes. Closing ends the
    // answer for the driver without a Content-Length.
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        server.setAnswer("HTTP/1.0 200 OK\r\n\r\nID: 42");
        server.setCloseAfterAnswer(true);
        // Writes the URL with the fake gateway's address, and the account, password and API values
        // that row 13 needs.
        for (const auto& [name, value] :
             {std::pair{"URL", QString(QStringLiteral("http://") + server.address() + QStringLiteral("/http/sendmsg"))},
              std::pair{"Account", QStringLiteral("shop")}, std::pair{"Login", QStringLiteral("secret-1")},
              std::pair{"API", QStringLiteral("123456")}}) {
            varnok::reg_SaveSettingString(Subkey, QLatin1String(name), value);
        }
        Settings->setDoLogSMS(true);
        // SmsLogFile and Gateway are program-wide globals. The old log path is kept so TearDown
        // can put it back and other tests write to their own file.
        mPreviousSmsLog = SmsLogFile;
        SmsLogFile = mFolder.filePath(QStringLiteral("SMSLOG.TXT"));
        // The driver is created after its settings are written, so it reads the ones above.
        Gateway = GatewayCatalogue::Create(13);
    }

    void TearDown() override
    {
        // Gateway is released first because it is global and would otherwise outlive this
        // fixture's fake gateway.
        Gateway.reset();
        SmsLogFile = mPreviousSmsLog;
    }

    // Reads the whole SMS log as UTF-8. The tests check its end, which is the row of the latest
    // send.
    QString smsLog() const { return QString::fromUtf8(testenv::readFile(SmsLogFile)); }

    LogCapture logs{true};
    FakeServer server;
    QTemporaryDir mFolder;
    QString mPreviousSmsLog;
};

} // namespace

TEST_F(SendAndLogTest, SendsAndWritesTheRowWithTheGatewaysOutcome)
{
    const bsHelper::SendResult result =
        bsHelper::SendAndLog(*Gateway, QStringLiteral("0041791234567"), QStringLiteral("Hi"), false);
    EXPECT_TRUE(result.sent);
    EXPECT_TRUE(result.logged);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.message, Gateway->LastMessage());
    // A row ends with the number, the text, "True" and the gateway's message. Its CR LF pairs are
    // written as "||", so the row stays one line.
    EXPECT_TRUE(smsLog().endsWith(QStringLiteral("\t0041791234567\tHi\tTrue\t") +
                                  QString(result.message).replace(QStringLiteral("\r\n"), QStringLiteral("||")) +
                                  QStringLiteral("\r\n")))
        << smsLog().toStdString();
}

TEST_F(SendAndLogTest, AnSmsLogThatCannotBeWrittenLeavesTheOutcomeAsItIs)
{
    // The folder "missing" does not exist, so writing the log fails while the send itself still
    // succeeds.
    SmsLogFile = mFolder.filePath(QStringLiteral("missing/SMSLOG.TXT"));
    QStringList reports;
    // Collects each failure the log reports. SetFailureReport returns the handler it replaces,
    // which is put back right after the send.
    const bsLogFile::FailureReport previous =
        bsLogFile::SetFailureReport([&reports](const QString& description) { reports.append(description); });
    const bsHelper::SendResult result =
        bsHelper::SendAndLog(*Gateway, QStringLiteral("0041791234567"), QStringLiteral("Hi"), false);
    bsLogFile::SetFailureReport(previous);
    EXPECT_TRUE(result.sent);
    EXPECT_FALSE(result.logged);
    // One send writes one row, so its failure is reported exactly once.
    EXPECT_EQ(reports.size(), 1);
}

TEST_F(SendAndLogTest, ACloseRequestedDuringTheExchangeWaitsUntilTheSendIsLogged)
{
    // The gateway holds back its answer, so the driver is still waiting when the close is
    // requested.
    server.setHoldAnswers(true);
    bool closed = false;
    // As a termination signal does: the close would release the driver that is still waiting for its answer.
    QTimer whileWaiting;
    // Polls every 5 ms until the whole request head has arrived, so the close is requested while
    // the exchange is really open.
    QObject::connect(&whileWaiting, &QTimer::timeout, [&] {
        if (server.requests().value(0).endsWith("\r\n\r\n")) {
            whileWaiting.stop();
            // The close callback releases the global driver. If it ran at once, SendAndLog would
            // be left using a released driver.
            bsHelper::RequestClose([&closed] {
                Gateway.reset();
                closed = true;
            });
            // The answer is released only after the close request, so the send finishes with the
            // close already pending.
            server.releaseAnswers();
        }
    });
    whileWaiting.start(5);

    const bsHelper::SendResult result =
        bsHelper::SendAndLog(*Gateway, QStringLiteral("0041791234567"), QStringLiteral("Hi"), false);
    // SendAndLog has returned, the send is confirmed and its row written, but the close is still
    // waiting.
    EXPECT_FALSE(closed);
    EXPECT_TRUE(result.sent);
    EXPECT_TRUE(smsLog().contains(QStringLiteral("\tHi\tTrue\t")));

    // The deferred close runs on the next pass of the event loop, releasing Gateway.
    QCoreApplication::processEvents();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(Gateway);
}

TEST_F(SendAndLogTest, ACancelledSendIsLoggedAsNotConfirmed)
{
    // Silent means the gateway takes the request and never answers. The cancel comes from
    // requestArrived, while the driver waits for the answer.
    server.setBehaviour(FakeServer::Behaviour::Silent);
    QObject::connect(&server, &FakeServer::requestArrived, [] { Gateway->CancelSend(); });
    const bsHelper::SendResult result =
        bsHelper::SendAndLog(*Gateway, QStringLiteral("0041791234567"), QStringLiteral("Hi"), false);
    EXPECT_FALSE(result.sent);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.message, QStringLiteral("cancelled while waiting for the gateway"));
    // A cancelled send is still logged, as "False" with the cancel message.
    EXPECT_TRUE(
        smsLog().endsWith(QStringLiteral("\t0041791234567\tHi\tFalse\tcancelled while waiting for the gateway\r\n")))
        << smsLog().toStdString();
}
