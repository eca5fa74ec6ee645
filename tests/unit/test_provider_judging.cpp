// How the XML and form-post drivers judge an answer and encode their text, as functions over values.

#include "core/drivers/GatewayCatalogue.h"
#include "core/drivers/GatewayDriver.h"
#include "core/drivers/clsGWSMSAT.h"
#include "core/services/globals.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char* answer;
    bool accepted;
    QString message;
};

void expectVerdicts(qint32 row, qint32 language, std::initializer_list<Case> cases)
{
    testenv::freshRegistryDir();
    CurrentLanguage = language;
    const auto gateway = GatewayCatalogue::Create(row);
    const auto* driver = dynamic_cast<const GatewayDriver*>(gateway.get());
    ASSERT_NE(driver, nullptr) << row;
    for (const Case& c : cases) {
        const GatewayDriver::Verdict verdict = driver->JudgeAnswer(QString::fromUtf8(c.answer));
        EXPECT_EQ(verdict.accepted, c.accepted) << row << ": " << c.answer;
        EXPECT_EQ(verdict.message, c.message) << row << ": " << c.answer;
    }
}

const QString Heading = QStringLiteral("R\u00fcckmeldung des Servers\r\n");

} // namespace

TEST(ProviderJudging, SmsatLooksTheCodeUpInItsGermanTable)
{
    // The German texts stand whatever the language; an answer without "<Code>" is unexpected.
    expectVerdicts(1, 2,
                   {
                       {"HTTP/1.0 200 OK\r\n\r\n<Response><Code>2000</Code></Response>", true,
                        Heading + QStringLiteral("SMS angenommen und versandt")},
                       {"HTTP/1.0 200 OK\r\n\r\n<Code>2001</Code>", true,
                        Heading + QStringLiteral("SMS angenommen und in Warteschlange gestellt")},
                       {"HTTP/1.0 200 OK\r\n\r\n<Code>4001</Code>", false,
                        Heading + QStringLiteral("Fehler: Benutzerdaten ung\u00fcltig")},
                       {"HTTP/1.0 200 OK\r\n\r\n<Code>4010</Code>", false,
                        Heading + QStringLiteral("Fehler: Ung\u00fcltiges Segement 'Auto-Text'")},
                       {"HTTP/1.0 200 OK\r\n\r\n<Code>5000</Code>", false,
                        Heading + QStringLiteral("Fehler: Interner Fehler des Servers")},
                       {"HTTP/1.0 200 OK\r\n\r\n<Code>4711</Code>", false,
                        Heading + QStringLiteral("4711: Unbekannte R\u00fcckmeldung")},
                       // Four characters are read: "20" and a tag is the code 20.
                       {"HTTP/1.0 200 OK\r\n\r\n<Code>20</Code>", false,
                        Heading + QStringLiteral("20: Unbekannte R\u00fcckmeldung")},
                       // The marker counts wherever it stands in the answer, head included.
                       {"HTTP/1.0 200 OK\r\nX-Result: <Code>2000\r\n\r\n", true,
                        Heading + QStringLiteral("SMS angenommen und versandt")},
                       {"HTTP/1.0 200 OK\r\n\r\n<code>2000</code>", false,
                        QStringLiteral("Unknown or unexpected answer received form server")},
                       {"HTTP/1.0 500 Internal Server Error\r\n\r\n<Code>2000</Code>", false,
                        QStringLiteral("Server response: 500 Internal Server Error")},
                   });
}

TEST(ProviderJudging, AspsmsAcceptsErrorCodeOneAlone)
{
    expectVerdicts(
        11, 2,
        {
            {"HTTP/1.0 200 OK\r\n\r\n<aspsms><ErrorCode>1</ErrorCode><ErrorDescription>Ok"
             "</ErrorDescription></aspsms>",
             true, QStringLiteral("SMS send successfully")},
            {"HTTP/1.0 200 OK\r\n\r\n<ErrorCode>2</ErrorCode><ErrorDescription>Unknown user"
             "</ErrorDescription>",
             false, QStringLiteral("Server response: \r\nUnknown user")},
            {"HTTP/1.0 200 OK\r\n\r\n<ErrorCode>10</ErrorCode>", false, QStringLiteral("Server response: \r\n")},
            {"HTTP/1.0 200 OK\r\n\r\n<ErrorCode></ErrorCode>", false, QStringLiteral("Server response: \r\n")},
        });
    expectVerdicts(11, 1, {{"HTTP/1.0 200 OK\r\n\r\n<ErrorCode>1</ErrorCode>", true, QStringLiteral("SMS versandt")}});
}

TEST(ProviderJudging, FormPostDriversJudgeByTheirMarkers)
{
    expectVerdicts(15, 2,
                   {
                       {"HTTP/1.0 200 OK\r\n\r\n+OK 123", true, QStringLiteral("Server response: \r\n+OK 123")},
                       {"HTTP/1.0 200 OK\r\n\r\n-ERR 10 no credit", false,
                        QStringLiteral("Server response: \r\n-ERR 10 no credit")},
                       {"HTTP/1.0 200 OK\r\n\r\n-err 10", true, QStringLiteral("Server response: \r\n-err 10")},
                   });
    // Every "200" answer is an acceptance, whatever it says.
    expectVerdicts(
        19, 2,
        {
            {"HTTP/1.0 200 OK\r\n\r\nqueued", true, QStringLiteral("Server response: queued")},
            {"HTTP/1.0 200 OK\r\n\r\nERROR: bad login", true, QStringLiteral("Server response: ERROR: bad login")},
            {"HTTP/1.0 403 Forbidden\r\n\r\n", false, QStringLiteral("Server response: 403 Forbidden")},
        });
    expectVerdicts(17, 2,
                   {
                       {"HTTP/1.0 200 OK\r\n\r\n<html><body>SENT<br>id 7</body></html>", true,
                        QStringLiteral("Server response: SENT\r\nid 7")},
                       {"HTTP/1.0 200 OK\r\n\r\n<html><body>FAIL: number</body></html>", false,
                        QStringLiteral("Server response: FAIL: number")},
                       // Without a body element there is no body text: an acceptance with message 35 alone.
                       {"HTTP/1.0 200 OK\r\n\r\nFAIL", true, QStringLiteral("Server response: ")},
                   });
    expectVerdicts(22, 2,
                   {
                       {"HTTP/1.0 200 OK\r\n\r\n<MESSAGEACK><GUID GUID=\"k1\"/></MESSAGEACK>", true,
                        QStringLiteral("SMS send successfully")},
                       {"HTTP/1.0 200 OK\r\n\r\n<MESSAGEACK><ERROR CODE=\"65535\"/></MESSAGEACK>", false,
                        QStringLiteral("Server response: <MESSAGEACK><ERROR CODE=\"65535\"/></MESSAGEACK>")},
                   });
}

TEST(ProviderJudging, HexTextWritesTwoDigitsPerCodePageByte)
{
    EXPECT_EQ(clsGWSMSAT::HexText(QStringLiteral("Hi")), QStringLiteral("4869"));
    EXPECT_EQ(clsGWSMSAT::HexText(QStringLiteral("\n\u00e4\u20ac\u0416")), QStringLiteral("0AE4803F"));
    EXPECT_EQ(clsGWSMSAT::HexText(QString()), QString());
}
