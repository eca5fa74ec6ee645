// `pelmora --send` through every query-string provider against a fake gateway that echoes the access data back:
// the exit code follows the provider's verdict, and no form of a secret reaches the trace, the application log,
// the SMS log or the terminal.

#include "support/DriverWire.h"

#include <gtest/gtest.h>

namespace {

const QString Account = QStringLiteral("shop-acc");
// The password and application id contain '&' and '#', which a query string has to encode, so a
// secret can show up in more than one spelling.
const QString Password = QStringLiteral("Zx9&pass#1");
const QString ApiId = QStringLiteral("api-777888");
const QString ApplicationId = QStringLiteral("app&id-42");

// Turns a UTF-8 C string into a QString.
QString q(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

TEST(ProvidersFromCommandLine, SendAndKeepEverySecretOutOfTheLogsAndTheTerminal)
{
    struct Case
    {
        qint32 row;
        const char* url;
        // Bodies of "200" answers; "{echo}" stands for the secrets in every form, where the driver shows the body.
        const char* accepting;
        const char* refusing;
        // The driver's secrets beside the password.
        QStringList secrets{};
    };
    const Case cases[] = {
        {2, "/senden.php", "OK {echo}", "ERROR: 42 {echo}"},
        {3, "/sms/", "<h1>OK {echo}</h1>", "<h1>ERROR {echo}</h1>"},
        {4, "/sms/sendsms.asp/", "OK {echo}", "ERROR {echo}"},
        {5, "/cgi-perl/prepaid/private/smsversand.cgi/", "200 {echo}", "999 {echo}"},
        {6, "/sms/http2sms.jsp", "<result>OK</result> {echo}", "<result>ERROR</result>\n<error>{echo}</error>\n"},
        {7, "/gw/sms.pl", "OK {echo}", "ERROR {echo}"},
        {8, "/", "<html><body>OK {echo}</body></html>", "<html><body>ERROR {echo}</body></html>", {ApplicationId}},
        {9, "/send.asmx/SendSimpleSMS", "OK {echo}", "ERROR:{echo}"},
        {10, "/ecallurl/ecallurl.asp", "ResultPage\tResultCode:0\tResultText:{echo}",
         "ResultPage\tResultCode:5\tResultText:{echo}"},
        {13, "/http/sendmsg", "ID: 1 {echo}", "ERR: 001 {echo}", {ApiId}},
        {14, "/invioSmsHttp.do", "<CODICE>0</CODICE><DESCRIZIONE>{echo}</DESCRIZIONE>",
         "<CODICE>12</CODICE><DESCRIZIONE>{echo}</DESCRIZIONE>"},
        {16, "/sendsms/sendsms.aspx", "0 {echo}", "9 {echo}"},
        {18, "/mbr/sendtmsg.php", "<html><body>+1 :OK {echo}</body></html>", "<html><body>-1 {echo}</body></html>"},
        {20, "/123456/send.php", "OK {echo}", "ERROR {echo}"},
        {21, "/send-sms.php", "Message sent {echo}", "Message not sent {echo}"},
    };
    DriverWire wire;
    for (const Case& c : cases) {
        const QStringList forms = DriverWire::SecretForms(Account, Password, c.secrets);
        // The echo puts every form of every secret into the gateway's answer, so any place that
        // shows the answer is tested for leaks too.
        const QString echo = QStringLiteral("you sent ") + forms.join(QLatin1Char(' '));
        // Every row gets the same full set of settings, whichever of them its driver reads.
        wire.store(c.row, {{"URL", QStringLiteral("http://{host}") + q(c.url)},
                           {"Account", Account},
                           {"Login", Password},
                           {"Sender", "Shop 1"},
                           {"Team", "Blue"},
                           {"API", ApiId},
                           {"ApplicationID", ApplicationId}});
        // Each provider runs twice. The accepting body must end the command with exit code 0, the
        // refusing body with 1.
        for (const auto& [body, exitCode] : {std::pair{c.accepting, 0}, std::pair{c.refusing, 1}}) {
            // The answer is sent as Latin-1 bytes after a bare HTTP/1.0 status line.
            const QByteArray answer =
                "HTTP/1.0 200 OK\r\n\r\n" + q(body).replace(QStringLiteral("{echo}"), echo).toLatin1();
            const DriverWire::CommandLineRun run =
                wire.sendFromCommandLine(c.row, QStringLiteral("079 123 45 67"), QStringLiteral("Hi"), answer);
            EXPECT_EQ(run.exitCode, exitCode) << c.row << ": " << run.out.toStdString() << run.err.toStdString();
            EXPECT_EQ(run.requests.size(), 1) << c.row;
            // The mask must appear, so the secrets were present in the trace and were replaced.
            EXPECT_TRUE(run.trace.contains(QStringLiteral("*****"))) << c.row;
            // The SMS log records the outcome as True or False between tabs, following the exit
            // code.
            EXPECT_TRUE(run.smsLog.contains(exitCode == 0 ? QStringLiteral("\tTrue\t") : QStringLiteral("\tFalse\t")))
                << c.row << ": " << run.smsLog.toStdString();
            // Any form of a secret found in the trace, the application log, the SMS log or the
            // terminal output is listed. The list must be empty.
            const QStringList leaks = run.leaks(forms);
            EXPECT_TRUE(leaks.isEmpty()) << c.row << ": " << leaks.join(QStringLiteral(", ")).toStdString();
        }
    }
}
