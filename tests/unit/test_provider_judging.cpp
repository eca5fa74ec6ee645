// How the XML and form-post drivers judge an answer and encode their text, as functions over values.

#include "core/drivers/GWSmsItalyCom.h"
#include "core/drivers/GatewayDriver.h"
#include "core/drivers/clsGWAspSmsCom.h"
#include "core/drivers/clsGWSMSAT.h"
#include "core/drivers/gwHslSMScom.h"
#include "core/drivers/gwStandingWaveCoUk.h"
#include "core/drivers/gwVFirstCom.h"
#include "core/services/globals.h"

#include <gtest/gtest.h>

namespace {

// One server answer with the verdict expected for it: whether the driver accepts it, and the exact
// message text it reports.
struct Case
{
    // The whole raw HTTP reply, status line and head included; it is read as UTF-8 before judging.
    const char* answer;
    bool accepted;
    QString message;
};

// The driver made from access data handed over as they are: judging reads no settings store.
template <typename Driver> void expectVerdicts(qint32 language, std::initializer_list<Case> cases)
{
    // CurrentLanguage is a global that nothing resets, so it keeps the last value set here after
    // the function returns. The drivers pick their fixed texts by it: with the same answer, 1
    // gives the German acceptance text and 2 the English one.
    CurrentLanguage = language;
    // The lambda answers every access-data lookup: the name "URL" gets a local address and any
    // other name gets "x1". Each driver is built once and then judges all the cases in turn, so
    // JudgeAnswer must hold no state between answers.
    const Driver driver([](const QString& name) {
        return name == QStringLiteral("URL") ? QStringLiteral("http://127.0.0.1:8080/sms") : QStringLiteral("x1");
    });
    for (const Case& c : cases) {
        const GatewayDriver::Verdict verdict = driver.JudgeAnswer(QString::fromUtf8(c.answer));
        // Both checks name the driver and the raw answer, so a failing case in a long list can be
        // found.
        EXPECT_EQ(verdict.accepted, c.accepted) << driver.Name().toStdString() << ": " << c.answer;
        EXPECT_EQ(verdict.message, c.message) << driver.Name().toStdString() << ": " << c.answer;
    }
}

// The first line of every verdict that clsGWSMSAT looks up in its table, ending in CR LF. The
// catch-all message and the status-line message are not prefixed with it.
const QString Heading = QStringLiteral("R\u00fcckmeldung des Servers\r\n");

} // namespace

// The verdict is decided in this order: a status other than 200 wins over any code in the body;
// without the exact, case-sensitive marker "<Code>" the answer is unexpected; otherwise the code
// picks a table text, and only 2000 and 2001 are acceptances.
TEST(ProviderJudging, SmsatLooksTheCodeUpInItsGermanTable)
{
    // The German texts stand whatever the language; an answer without "<Code>" is unexpected.
    expectVerdicts<clsGWSMSAT>(2, {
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

// Only the ErrorCode text "1" is accepted. "10" begins with 1 but is rejected, so the whole
// element text is compared, not its first digit. A rejection reports "Server response: " and CR
// LF, followed by the ErrorDescription text, or nothing when there is none.
TEST(ProviderJudging, AspsmsAcceptsErrorCodeOneAlone)
{
    expectVerdicts<clsGWAspSmsCom>(
        2, {
               {"HTTP/1.0 200 OK\r\n\r\n<aspsms><ErrorCode>1</ErrorCode><ErrorDescription>Ok"
                "</ErrorDescription></aspsms>",
                true, QStringLiteral("SMS send successfully")},
               {"HTTP/1.0 200 OK\r\n\r\n<ErrorCode>2</ErrorCode><ErrorDescription>Unknown user"
                "</ErrorDescription>",
                false, QStringLiteral("Server response: \r\nUnknown user")},
               {"HTTP/1.0 200 OK\r\n\r\n<ErrorCode>10</ErrorCode>", false, QStringLiteral("Server response: \r\n")},
               {"HTTP/1.0 200 OK\r\n\r\n<ErrorCode></ErrorCode>", false, QStringLiteral("Server response: \r\n")},
           });
    expectVerdicts<clsGWAspSmsCom>(
        1, {{"HTTP/1.0 200 OK\r\n\r\n<ErrorCode>1</ErrorCode>", true, QStringLiteral("SMS versandt")}});
}

TEST(ProviderJudging, FormPostDriversJudgeByTheirMarkers)
{
    // GWSmsItalyCom rejects only on the case-sensitive marker "-ERR". A lowercase "-err" is
    // therefore accepted. In both cases the message is "Server response: ", then CR LF, then the
    // body.
    expectVerdicts<GWSmsItalyCom>(
        2, {
               {"HTTP/1.0 200 OK\r\n\r\n+OK 123", true, QStringLiteral("Server response: \r\n+OK 123")},
               {"HTTP/1.0 200 OK\r\n\r\n-ERR 10 no credit", false,
                QStringLiteral("Server response: \r\n-ERR 10 no credit")},
               {"HTTP/1.0 200 OK\r\n\r\n-err 10", true, QStringLiteral("Server response: \r\n-err 10")},
           });
    // Every "200" answer is an acceptance, whatever it says.
    expectVerdicts<gwStandingWaveCoUk>(
        2, {
               {"HTTP/1.0 200 OK\r\n\r\nqueued", true, QStringLiteral("Server response: queued")},
               {"HTTP/1.0 200 OK\r\n\r\nERROR: bad login", true, QStringLiteral("Server response: ERROR: bad login")},
               {"HTTP/1.0 403 Forbidden\r\n\r\n", false, QStringLiteral("Server response: 403 Forbidden")},
           });
    // gwHslSMScom takes the text of the body element, turns each <br> into CR LF, and rejects when
    // "FAIL" appears anywhere in that text.
    expectVerdicts<gwHslSMScom>(
        2, {
               {"HTTP/1.0 200 OK\r\n\r\n<html><body>SENT<br>id 7</body></html>", true,
                QStringLiteral("Server response: SENT\r\nid 7")},
               {"HTTP/1.0 200 OK\r\n\r\n<html><body>FAIL: number</body></html>", false,
                QStringLiteral("Server response: FAIL: number")},
               // The marker counts wherever it stands in the body text.
               {"HTTP/1.0 200 OK\r\n\r\n<html><body>Result: FAIL<br>number</body></html>", false,
                QStringLiteral("Server response: Result: FAIL\r\nnumber")},
               // Without a body element there is no body text: an acceptance with message 35 alone.
               {"HTTP/1.0 200 OK\r\n\r\nFAIL", true, QStringLiteral("Server response: ")},
           });
    // gwVFirstCom accepts an acknowledgement carrying a GUID element. It rejects an ERROR element
    // and quotes the whole body in the message.
    expectVerdicts<gwVFirstCom>(
        2, {
               {"HTTP/1.0 200 OK\r\n\r\n<MESSAGEACK><GUID GUID=\"k1\"/></MESSAGEACK>", true,
                QStringLiteral("SMS send successfully")},
               {"HTTP/1.0 200 OK\r\n\r\n<MESSAGEACK><ERROR CODE=\"65535\"/></MESSAGEACK>", false,
                QStringLiteral("Server response: <MESSAGEACK><ERROR CODE=\"65535\"/></MESSAGEACK>")},
           });
}

// HexText maps each character to one code-page byte and writes that byte as two uppercase hex
// digits.
TEST(ProviderJudging, HexTextWritesTwoDigitsPerCodePageByte)
{
    // "H" is byte 0x48 and "i" is byte 0x69, which gives "4869".
    EXPECT_EQ(clsGWSMSAT::HexText(QStringLiteral("Hi")), QStringLiteral("4869"));
    // The four characters come out as newline 0A, "ä" E4 and "€" 80 in Windows-1252. "Ж" has no
    // byte in that code page and becomes "?" (3F), which gives "0AE4803F".
    EXPECT_EQ(clsGWSMSAT::HexText(QStringLiteral("\n\u00e4\u20ac\u0416")), QStringLiteral("0AE4803F"));
    // An empty text gives an empty result, not a null-versus-empty mismatch.
    EXPECT_EQ(clsGWSMSAT::HexText(QString()), QString());
}
