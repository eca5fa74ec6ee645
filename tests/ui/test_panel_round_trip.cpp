// From the setup panel to the wire: values typed into a gateway's panel and confirmed with OK are what its
// driver, created from the store as the restarted program does, sends to the gateway. One row per provider.

#include "gateways/GatewayCatalogue.h"
#include "gateways/iSMSGateWay.h"
#include "platform/codepage.h"
#include "support/FakeServer.h"
#include "ui/SetupDialogFixture.h"

namespace {

const char* const StandardHead = " HTTP/1.0\r\n"
                                 "User-Agent: Pelmora/1.x\r\n"
                                 "Accept: text/plain, text/html\r\n"
                                 "Host: %SERVER%\r\n"
                                 "\r\n";

struct RoundTrip
{
    const char* label;
    // Field name and the text typed into it; "%SERVER%" stands for the fake gateway's address.
    std::vector<std::pair<const char*, const char*>> typed;
    const char* recipient;
    const char* text;
    // What the fake gateway answers, and the request it expects, "%SERVER%" again for its address: the request
    // line up to its target, then the rest.
    const char* answer;
    const char* target;
    const char* head = StandardHead;
};

// Every row types an account with a blank and a password with "&", so the request shows how stored values go out.
// Hidden fields are not typed into: they keep what is stored, here nothing.
const RoundTrip RoundTrips[] = {
    {"FIRMENSMS",
     {{"txUrl", "http://%SERVER%/senden.php"},
      {"txAccount", "shop 1"},
      {"txLogin", "pa&ss"},
      {"txSender", "Shop & Co"},
      {"txRoute", "3"}},
     "+41 79 123 45 67",
     "Hi there",
     "HTTP/1.0 200 OK\r\n\r\nOK 1234",
     "GET /senden.php/?id=shop+1&pass=pa%26ss&route=3&text=Hi+there&nummer=0041791234567&absender=Shop+%26+Co"
     "&flash=0"},
    {"EDIS",
     {{"txUrl", "http://%SERVER%/sms/"}, {"txAccount", "shop 1"}, {"txLogin", "pa&ss"}},
     "+41 79 123 45 67",
     "Hi there",
     "HTTP/1.0 200 OK\r\n\r\n<h1>OK</h1>",
     "GET /sms/?id=shop+1&pw=pa%26ss&dnr=%2B41791234567&snr=&msg=Hi+there"},
    {"MASSENVERSAND",
     {{"txUrl", "http://%SERVER%/sms/sendsms.asp/"}, {"txAccount", "shop 1"}, {"txLogin", "pa&ss"}},
     "+41 79 123 45 67",
     "Hi there",
     "HTTP/1.0 200 OK\r\n\r\nOK 123",
     "GET /sms/sendsms.asp?receiver=0041791234567&msg=Hi+there&id=shop+1&pw=pa%26ss&msgtype=t"},
    {"SERIENSMS",
     {{"txUrl", "http://%SERVER%/cgi-perl/prepaid/private/smsversand.cgi/"},
      {"txAccount", "shop 1"},
      {"txLogin", "pa&ss"}},
     "+41 79 123 45 67",
     "Hi there",
     "HTTP/1.0 200 OK\r\n\r\n200",
     "GET /cgi-perl/prepaid/private/smsversand.cgi?von=shop+1&passwort=pa%26ss&ziel=0041791234567&absender=eigen"
     "&text=Hi+there"},
    {"FITSMS",
     {{"txUrl", "http://%SERVER%/sms/http2sms.jsp"}, {"txAccount", "shop 1"}, {"txLogin", "pa&ss"}},
     "+41 79 123 45 67",
     "Hi there",
     "HTTP/1.0 200 OK\r\n\r\n<result>OK</result>",
     "GET /sms/http2sms.jsp?username=shop+1&password=pa%26ss&type=text&to=0041791234567&content=Hi+there"},
    // Account and password go out as Basic authorisation of "shop 1:pa&ss".
    {"TOPCONCEPTS",
     {{"txUrl", "http://%SERVER%/gw/sms.pl"}, {"txAccount", "shop 1"}, {"txLogin", "pa&ss"}},
     "+41 79 123 45 67",
     "Hi there",
     "HTTP/1.0 200 OK\r\n\r\nOK",
     "GET /gw/sms.pl?nummer=%2B41791234567&text=Hi+there",
     " HTTP/1.0\r\n"
     "User-Agent: Pelmora/1.x\r\n"
     "Authorization: BASIC c2hvcCAxOnBhJnNz\r\n"
     "Accept: text/plain, text/html\r\n"
     "Host: %SERVER%\r\n"
     "\r\n"},
    {"WEKAY",
     {{"txUrl", "http://%SERVER%/"}, {"txAccount", "shop 1"}, {"txLogin", "pa&ss"}, {"txApplicationID", "app&7"}},
     "+41 79 123 45 67",
     "Hi there",
     "HTTP/1.0 200 OK\r\n\r\n<html><body>sent</body></html>",
     "GET /?application_id=app%267&username=shop+1&pass=pa%26ss&deliverto=41791234567&message=Hi+there"},
    {"SMSCREATOR",
     {{"txUrl", "http://%SERVER%/send.asmx/SendSimpleSMS"}, {"txAccount", "shop 1"}, {"txLogin", "pa&ss"}},
     "+41 79 123 45 67",
     "Hi there",
     "HTTP/1.0 200 OK\r\n\r\n<string>OK</string>",
     "GET /send.asmx/SendSimpleSMS?User=shop+1&Password=pa%26ss&Recipient=%2B41791234567&SMSText=Hi+there"},
    {"ECALL",
     {{"txUrl", "http://%SERVER%/ecallurl/ecallurl.asp"}, {"txAccount", "shop 1"}, {"txLogin", "pa&ss"}},
     "+41 79 123 45 67",
     "Hi there",
     "HTTP/1.0 200 OK\r\n\r\nResultPage\tResultCode:0\tResultText:OK",
     "GET /ecallurl/ecallurl.asp?wci=Interface&Function=SendPage&Adress=0041791234567&Message=Hi+there"
     "&AccountName=shop+1&AccountPassword=pa%26ss"},
    {"CLICKATELL",
     {{"txUrl", "http://%SERVER%/http/sendmsg"}, {"txAccount", "shop 1"}, {"txLogin", "pa&ss"}, {"txApi", "3456789"}},
     "+41 79 123 45 67",
     "Hi there",
     "HTTP/1.0 200 OK\r\n\r\nID: 5a3b",
     "GET /http/sendmsg?api_id=3456789&user=shop+1&password=pa%26ss&to=41791234567&text=Hi+there"},
    {"SMSHOSTING",
     {{"txUrl", "http://%SERVER%/invioSmsHttp.do"},
      {"txAccount", "shop 1"},
      {"txLogin", "pa&ss"},
      {"txSender", "Shop & Co"}},
     "+41 79 123 45 67",
     "Hi there",
     "HTTP/1.0 200 OK\r\n\r\n<CODICE>0</CODICE><DESCRIZIONE>ok</DESCRIZIONE>",
     "GET /invioSmsHttp.do?user=shop+1&password=pa%26ss&numero=41791234567&mittente=Shop+%26+Co&testo=Hi+there"},
    {"24X",
     {{"txUrl", "http://%SERVER%/sendsms/sendsms.aspx"},
      {"txAccount", "shop 1"},
      {"txLogin", "pa&ss"},
      {"txSender", "Shop & Co"}},
     "+41 79 123 45 67",
     "Hi there",
     "HTTP/1.0 200 OK\r\n\r\n0 OK",
     "GET /sendsms/sendsms.aspx?User=shop+1&Password=pa%26ss&Smsfrom=Shop+%26+Co&Smsto=0041791234567&Smsmsg=Hi+there"},
    // This gateway wants the host first.
    {"TEAMMESSAGE",
     {{"txUrl", "http://%SERVER%/mbr/sendtmsg.php"},
      {"txAccount", "shop 1"},
      {"txLogin", "pa&ss"},
      {"txSender", "Shop & Co"},
      {"txTeam", "Blue Team"}},
     "+41 79 123 45 67",
     "Hi there",
     "HTTP/1.0 200 OK\r\n\r\n<html><body>+1 :OK</body></html>",
     "GET /mbr/sendtmsg.php?tm=shop+1&tn=Blue+Team&fm=pa%26ss&tsms=%2B41791234567&fsms=Shop+%26+Co&msg=Hi+there"
     " HTTP/1.0\r\n"
     "Host: %SERVER%\r\n"
     "User-Agent: Pelmora/1.x\r\n"
     "Accept: text/plain, text/html\r\n"
     "\r\n"},
    {"WEB-2-SMS",
     {{"txUrl", "http://%SERVER%/123456/send.php"}, {"txAccount", "shop 1"}, {"txLogin", "pa&ss"}},
     "+41 79 123 45 67",
     "Hi there",
     "HTTP/1.0 200 OK\r\n\r\nOK",
     "GET /123456/send.php?USER=shop+1&PASS=pa%26ss&TEXT=Hi+there&AN=0041791234567"},
    {"HTTPTEXT",
     {{"txUrl", "http://%SERVER%/send-sms.php"}, {"txAccount", "shop 1"}, {"txLogin", "pa&ss"}},
     "+41 79 123 45 67",
     "Hi there",
     "HTTP/1.0 200 OK\r\n\r\nMessage sent",
     "GET /send-sms.php?user=shop+1&pass=pa%26ss&to=0041791234567&text=Hi+there"},
};

class PanelRoundTrip : public SetupDialogFixture
{};

QString withServer(const char* text, const FakeServer& server)
{
    return QString::fromUtf8(text).replace(QStringLiteral("%SERVER%"), server.address());
}

} // namespace

TEST_F(PanelRoundTrip, ValuesTypedIntoThePanelReachTheGateway)
{
    for (const RoundTrip& trip : RoundTrips) {
        SCOPED_TRACE(trip.label);
        testenv::freshRegistryDir();
        FakeServer server;
        ASSERT_TRUE(server.start());
        server.setAnswer(trip.answer);
        server.setCloseAfterAnswer(true);

        Settings = std::make_unique<clsSettings>();
        Settings->setCountryCode(QStringLiteral("0041"));
        {
            frmSetupGateway dialog;
            ASSERT_TRUE(choose(dialog, QLatin1String(trip.label)));
            for (const auto& [name, text] : trip.typed) {
                QLineEdit* edit = field(dialog, QLatin1String(name));
                ASSERT_NE(edit, nullptr) << name;
                edit->clear();
                QTest::keyClicks(edit, withServer(text, server));
            }
            clickOk(dialog);
            ASSERT_EQ(dialog.result(), QDialog::Accepted);
        }

        // The restarted program reads its settings and creates the driver from them.
        const QString countryCode = Settings->CountryCode();
        Settings = std::make_unique<clsSettings>();
        Settings->setCountryCode(countryCode);
        const std::unique_ptr<iSMSGateWay> driver = GatewayCatalogue::CreateConfigured(*Settings);
        EXPECT_FALSE(driver->NeedSetup());
        EXPECT_TRUE(driver->SendSMS(QLatin1String(trip.recipient), QLatin1String(trip.text), false))
            << driver->LastMessage().toStdString();
        ASSERT_EQ(server.connectionCount(), 1);
        EXPECT_EQ(server.requests().value(0),
                  codepage::toAnsi(withServer(trip.target, server) + withServer(trip.head, server)));
    }
}
