// From the setup panel to the wire: values typed into a gateway's panel and confirmed with OK are what its
// driver, created from the store as the restarted program does, sends to the gateway. One row per provider.

#include "core/drivers/GatewayCatalogue.h"
#include "core/gateways/iSMSGateWay.h"
#include "core/platform/codepage.h"
#include "support/FakeServer.h"
#include "ui/SetupDialogFixture.h"

namespace {

// Every row sends this text to this number, with the country code 0041.
const QString Recipient = QStringLiteral("+41 79 123 45 67");
const QString Text = QStringLiteral("Hi there");

const char* const StandardHead = " HTTP/1.0\r\n"
                                 "User-Agent: Pelmora/1.x\r\n"
                                 "Accept: text/plain, text/html\r\n"
                                 "Host: %SERVER%\r\n"
                                 "\r\n";

// Judged as an acceptance by each of the XML and form-post drivers.
const char* const Accepted =
    "HTTP/1.0 200 OK\r\n\r\n<html><body><Code>2000</Code><ErrorCode>1</ErrorCode></body></html>";

// What both rows of the ASPSMS panel expect after the target: its subkey holds one set of values for both.
const char* const AspSmsRest = " HTTP/1.0\r\n"
                               "Content-Type: text/xml\r\n"
                               "Host: 127.0.0.1\r\n"
                               "Content-Length: 261\r\n"
                               "\r\n"
                               "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
                               "<aspsms>\r\n"
                               "<Userkey>shop 1</Userkey>\r\n"
                               "<Password>pa&#38;ss</Password>\r\n"
                               "<Recipient>\r\n"
                               "<PhoneNumber>0041791234567</PhoneNumber>\r\n"
                               "</Recipient>\r\n"
                               "<MessageData>Hi there</MessageData>\r\n"
                               "<Action>SendTextSMS</Action>\r\n"
                               "</aspsms>\r\n";

struct RoundTrip
{
    const char* label;
    // Field name and the text typed into it; "%SERVER%" stands for the fake gateway's address, "%PORT%" for its
    // port alone.
    std::vector<std::pair<const char*, const char*>> typed;
    // What the fake gateway answers, and the request it expects with the same stand-ins: the method and target,
    // then the rest of the request line, the head and any body.
    const char* answer;
    const char* target;
    const char* rest = StandardHead;
};

// Every row types an account with a blank and a password with "&" (and a sender with both where the panel shows
// one), so the request shows how stored values go out. Hidden fields are not typed into: they keep what is
// stored, here nothing.
const RoundTrip RoundTrips[] = {
    {"SMSAT",
     {{"txUrl", "http://%SERVER%/xml_interface/"}, {"txAccount", "shop 1"}, {"txLogin", "pa&ss"}},
     Accepted,
     "POST /xml_interface/",
     " HTTP/1.0\r\n"
     "Content-Type: text/xml\r\n"
     "Host: %SERVER%\r\n"
     "Content-Length: 355\r\n"
     "\r\n"
     "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
     "<Request>\r\n"
     "<AccountLogin Type=\"user\">shop 1</AccountLogin>\r\n"
     "<AccountPass>pa&amp;ss</AccountPass>\r\n"
     "<Message Type=\"MTSMS\" Id=\"1\">\r\n"
     "<Recipients>\r\n"
     "<Recipient Type=\"International\" Id=\"1\">41791234567</Recipient>\r\n"
     "</Recipients>\r\n"
     "<Text AutoSegment=\"none\">4869207468657265</Text>\r\n"
     "<Cod>0</Cod>\r\n"
     "</Message>\r\n"
     "</Request>\r\n"},
    {"FIRMENSMS",
     {{"txUrl", "http://%SERVER%/senden.php"},
      {"txAccount", "shop 1"},
      {"txLogin", "pa&ss"},
      {"txSender", "Shop & Co"},
      {"txRoute", "3"}},
     "HTTP/1.0 200 OK\r\n\r\nOK 1234",
     "GET /senden.php/?id=shop+1&pass=pa%26ss&route=3&text=Hi+there&nummer=0041791234567&absender=Shop+%26+Co"
     "&flash=0"},
    {"EDIS",
     {{"txUrl", "http://%SERVER%/sms/"}, {"txAccount", "shop 1"}, {"txLogin", "pa&ss"}},
     "HTTP/1.0 200 OK\r\n\r\n<h1>OK</h1>",
     "GET /sms/?id=shop+1&pw=pa%26ss&dnr=%2B41791234567&snr=&msg=Hi+there"},
    {"MASSENVERSAND",
     {{"txUrl", "http://%SERVER%/sms/sendsms.asp/"}, {"txAccount", "shop 1"}, {"txLogin", "pa&ss"}},
     "HTTP/1.0 200 OK\r\n\r\nOK 123",
     "GET /sms/sendsms.asp?receiver=0041791234567&msg=Hi+there&id=shop+1&pw=pa%26ss&msgtype=t"},
    {"SERIENSMS",
     {{"txUrl", "http://%SERVER%/cgi-perl/prepaid/private/smsversand.cgi/"},
      {"txAccount", "shop 1"},
      {"txLogin", "pa&ss"}},
     "HTTP/1.0 200 OK\r\n\r\n200",
     "GET /cgi-perl/prepaid/private/smsversand.cgi?von=shop+1&passwort=pa%26ss&ziel=0041791234567&absender=eigen"
     "&text=Hi+there"},
    {"FITSMS",
     {{"txUrl", "http://%SERVER%/sms/http2sms.jsp"}, {"txAccount", "shop 1"}, {"txLogin", "pa&ss"}},
     "HTTP/1.0 200 OK\r\n\r\n<result>OK</result>",
     "GET /sms/http2sms.jsp?username=shop+1&password=pa%26ss&type=text&to=0041791234567&content=Hi+there"},
    // Account and password go out as Basic authorisation of "shop 1:pa&ss".
    {"TOPCONCEPTS",
     {{"txUrl", "http://%SERVER%/gw/sms.pl"}, {"txAccount", "shop 1"}, {"txLogin", "pa&ss"}},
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
     "HTTP/1.0 200 OK\r\n\r\n<html><body>sent</body></html>",
     "GET /?application_id=app%267&username=shop+1&pass=pa%26ss&deliverto=41791234567&message=Hi+there"},
    {"SMSCREATOR",
     {{"txUrl", "http://%SERVER%/send.asmx/SendSimpleSMS"}, {"txAccount", "shop 1"}, {"txLogin", "pa&ss"}},
     "HTTP/1.0 200 OK\r\n\r\n<string>OK</string>",
     "GET /send.asmx/SendSimpleSMS?User=shop+1&Password=pa%26ss&Recipient=%2B41791234567&SMSText=Hi+there"},
    {"ECALL",
     {{"txUrl", "http://%SERVER%/ecallurl/ecallurl.asp"}, {"txAccount", "shop 1"}, {"txLogin", "pa&ss"}},
     "HTTP/1.0 200 OK\r\n\r\nResultPage\tResultCode:0\tResultText:OK",
     "GET /ecallurl/ecallurl.asp?wci=Interface&Function=SendPage&Adress=0041791234567&Message=Hi+there"
     "&AccountName=shop+1&AccountPassword=pa%26ss"},
    // The port goes into its own field, so the host names no port.
    {"ASPSMS",
     {{"txUrl", "http://127.0.0.1/xmlsvr.asp"}, {"txPort", "%PORT%"}, {"txAccount", "shop 1"}, {"txLogin", "pa&ss"}},
     Accepted,
     "POST /xmlsvr.asp",
     AspSmsRest},
    // The ASPSMS panel, subkey and document.
    {"SKYTE",
     {{"txUrl", "http://127.0.0.1/xmlsvr.asp"}, {"txPort", "%PORT%"}, {"txAccount", "shop 1"}, {"txLogin", "pa&ss"}},
     Accepted,
     "POST /xmlsvr.asp",
     AspSmsRest},
    {"CLICKATELL",
     {{"txUrl", "http://%SERVER%/http/sendmsg"}, {"txAccount", "shop 1"}, {"txLogin", "pa&ss"}, {"txApi", "3456789"}},
     "HTTP/1.0 200 OK\r\n\r\nID: 5a3b",
     "GET /http/sendmsg?api_id=3456789&user=shop+1&password=pa%26ss&to=41791234567&text=Hi+there"},
    {"SMSHOSTING",
     {{"txUrl", "http://%SERVER%/invioSmsHttp.do"},
      {"txAccount", "shop 1"},
      {"txLogin", "pa&ss"},
      {"txSender", "Shop & Co"}},
     "HTTP/1.0 200 OK\r\n\r\n<CODICE>0</CODICE><DESCRIZIONE>ok</DESCRIZIONE>",
     "GET /invioSmsHttp.do?user=shop+1&password=pa%26ss&numero=41791234567&mittente=Shop+%26+Co&testo=Hi+there"},
    {"SMSITALY",
     {{"txUrl", "http://%SERVER%/bulk/send.asp"},
      {"txAccount", "shop 1"},
      {"txLogin", "pa&ss"},
      {"txSender", "Shop & Co"}},
     Accepted,
     "POST /bulk/send.asp",
     " HTTP/1.0\r\n"
     "Host: %SERVER%\r\n"
     "User-Agent: Pelmora/1.x\r\n"
     "Content-Type: application/x-www-form-urlencoded\r\n"
     "Content-Length: 108\r\n"
     "\r\n"
     "Account=shop+1&Password=pa%26ss&Sender=Shop+%26+Co&Recipients=1&PhoneNumbers=%2B41791234567&SMSData=Hi+there"},
    {"24X",
     {{"txUrl", "http://%SERVER%/sendsms/sendsms.aspx"},
      {"txAccount", "shop 1"},
      {"txLogin", "pa&ss"},
      {"txSender", "Shop & Co"}},
     "HTTP/1.0 200 OK\r\n\r\n0 OK",
     "GET /sendsms/sendsms.aspx?User=shop+1&Password=pa%26ss&Smsfrom=Shop+%26+Co&Smsto=0041791234567&Smsmsg=Hi+there"},
    {"HSLSMS",
     {{"txUrl", "http://127.0.0.1/push"}, {"txPort", "%PORT%"}, {"txAccount", "shop 1"}, {"txLogin", "pa&ss"}},
     Accepted,
     "POST /push",
     " HTTP/1.0\r\n"
     "Content-Type: text/xml\r\n"
     "Host: 127.0.0.1\r\n"
     "Content-Length: 69\r\n"
     "\r\n"
     "clientid=shop+1&password=pa%26ss&text=Hi there&destaddr=0041791234567"},
    // This gateway wants the host first.
    {"TEAMMESSAGE",
     {{"txUrl", "http://%SERVER%/mbr/sendtmsg.php"},
      {"txAccount", "shop 1"},
      {"txLogin", "pa&ss"},
      {"txSender", "Shop & Co"},
      {"txTeam", "Blue Team"}},
     "HTTP/1.0 200 OK\r\n\r\n<html><body>+1 :OK</body></html>",
     "GET /mbr/sendtmsg.php?tm=shop+1&tn=Blue+Team&fm=pa%26ss&tsms=%2B41791234567&fsms=Shop+%26+Co&msg=Hi+there",
     " HTTP/1.0\r\n"
     "Host: %SERVER%\r\n"
     "User-Agent: Pelmora/1.x\r\n"
     "Accept: text/plain, text/html\r\n"
     "\r\n"},
    {"STANDINGWAVE",
     {{"txUrl", "http://%SERVER%/sendMessage"},
      {"txAccount", "shop 1"},
      {"txLogin", "pa&ss"},
      {"txSender", "Shop & Co"}},
     Accepted,
     "POST /sendMessage",
     " HTTP/1.0\r\n"
     "Host: %SERVER%\r\n"
     "User-Agent: Pelmora/1.x\r\n"
     "Content-Type: application/x-www-form-urlencoded\r\n"
     "Content-Length: 81\r\n"
     "\r\n"
     "username=shop+1&password=pa%26ss&to=41791234567&from=Shop+%26+Co&message=Hi+there"},
    {"WEB-2-SMS",
     {{"txUrl", "http://%SERVER%/123456/send.php"}, {"txAccount", "shop 1"}, {"txLogin", "pa&ss"}},
     "HTTP/1.0 200 OK\r\n\r\nOK",
     "GET /123456/send.php?USER=shop+1&PASS=pa%26ss&TEXT=Hi+there&AN=0041791234567"},
    {"HTTPTEXT",
     {{"txUrl", "http://%SERVER%/send-sms.php"}, {"txAccount", "shop 1"}, {"txLogin", "pa&ss"}},
     "HTTP/1.0 200 OK\r\n\r\nMessage sent",
     "GET /send-sms.php?user=shop+1&pass=pa%26ss&to=0041791234567&text=Hi+there"},
    // The whole document goes out URL-encoded.
    {"VFIRST",
     {{"txUrl", "http://%SERVER%/psms/servlet/psms.Eservice2"}, {"txAccount", "shop 1"}, {"txLogin", "pa&ss"}},
     Accepted,
     "POST /psms/servlet/psms.Eservice2/",
     " HTTP/1.0\r\n"
     "Host: %SERVER%\r\n"
     "User-Agent: Pelmora/1.x\r\n"
     "Content-Type: application/x-www-form-urlencoded\r\n"
     "Content-Length: 505\r\n"
     "\r\n"
     "%3C%3Fxml+version%3D%221%2E0%22+encoding%3D%22ISO%2D8859%2D1%22%3F%3E%0D%0A%3C%21DOCTYPE+MESSAGE+SYS"
     "TEM+%22http%3A%2F%2F127%2E0%2E0%2E1%2Fpsms%2Fdtd%2Fmessagev12%2Edtd%22+%3E%0D%0A%3CMESSAGE+VER%3D%22"
     "1%2E2%22%3E%0D%0A%3CUSER+USERNAME%3D%22shop+1%22+PASSWORD%3D%22pa%26amp%3Bss%22%2F%3E%0D%0A%3CSMS++U"
     "DH%3D%220%22+CODING%3D%221%22+Text%3D%22Hi+there%22+PROPERTY%3D%220%22+ID%3D%221%22%3E%0D%0A%3CADDRE"
     "SS+FROM%3D%22%22+TO%3D%2241791234567%22+SEQ%3D%221%22%2F%3E%0D%0A%3C%2FSMS%3E%0D%0A%3C%2FMESSAGE%3E%"
     "0D%0A"},
};

class PanelRoundTrip : public SetupDialogFixture
{};

QString withServer(const char* text, const FakeServer& server)
{
    return QString::fromUtf8(text)
        .replace(QStringLiteral("%SERVER%"), server.address())
        .replace(QStringLiteral("%PORT%"), server.address().section(u':', 1));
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
        EXPECT_TRUE(driver->SendSMS(Recipient, Text, false)) << driver->LastMessage().toStdString();
        ASSERT_EQ(server.connectionCount(), 1);
        // Compared as text, so a mismatch shows readably.
        EXPECT_EQ(server.requests().value(0).toStdString(),
                  codepage::toAnsi(withServer(trip.target, server) + withServer(trip.rest, server)).toStdString());
    }
}
