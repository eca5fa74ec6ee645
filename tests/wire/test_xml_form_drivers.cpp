// The XML document and form-post drivers (SMSAT, ASPSMS, SKYTE, SMSITALY, STANDINGWAVE, HSLSMS, VFIRST) end to end
// against a fake gateway and through `pelmora --send`: the exact request bytes, documents that stay well-formed
// whatever the values hold, one request for many recipients, the forwarding gateway, and no form of a secret in
// the logs, the outcome or the terminal.

#include "core/platform/codepage.h"
#include "core/program/SendAndLog.h"
#include "core/services/clsSettings.h"
#include "core/services/globals.h"
#include "core/transport/Encoders.h"
#include "support/DriverWire.h"
#include "support/TestEnvironment.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using namespace std::chrono_literals;

// Judged as an acceptance by each of the seven drivers.
const QByteArray Accepted =
    "HTTP/1.0 200 OK\r\n\r\n<html><body><Code>2000</Code><ErrorCode>1</ErrorCode></body></html>";

using Values = QList<std::pair<const char*, QString>>;

// Which header block the fake gateway should see before the body, in the order expectedRequest
// builds it.
enum class Head
{
    // Content-Type text/xml, Host and Content-Length, without User-Agent. The HSLSMS cases use
    // this head even though their body is a form.
    Xml,
    // Host, User-Agent, the form content type and Content-Length.
    Form
};

// The text and CR LF after each line.
QString lines(std::initializer_list<const char*> texts)
{
    // Each text gets its own CR LF, the last one included, matching the line ends the drivers
    // write into their documents.
    QString joined;
    for (const char* text : texts) {
        joined += QString::fromUtf8(text) + QStringLiteral("\r\n");
    }
    return joined;
}

// The account and login are passed in as whole element lines, because the login element differs
// with the account (Type "user" or "email"). Recipients are numbered from 1 by ++id, and the text
// is placed as given.
QString smsatDocument(const char* account, const char* login, std::initializer_list<const char*> recipients,
                      const char* hexText)
{
    QString document = lines({R"(<?xml version="1.0" encoding="ISO-8859-1"?>)", "<Request>"});
    document += QString::fromUtf8(account) + QStringLiteral("\r\n") + QString::fromUtf8(login) +
                QStringLiteral("\r\n") + lines({R"(<Message Type="MTSMS" Id="1">)", "<Recipients>"});
    int id = 0;
    for (const char* recipient : recipients) {
        document += QStringLiteral(R"(<Recipient Type="International" Id=")") + QString::number(++id) +
                    QStringLiteral(R"(">)") + QLatin1String(recipient) + QStringLiteral("</Recipient>\r\n");
    }
    return document + QStringLiteral("</Recipients>\r\n<Text AutoSegment=\"none\">") + QLatin1String(hexText) +
           QStringLiteral("</Text>\r\n") + lines({"<Cod>0</Cod>", "</Message>", "</Request>"});
}

// The access data of a driver: URL, Account, Login, Sender and Port, all stored, so nothing of a case before stays.
// A driver with a "Port" setting gets a URL without a port and the fake gateway's port in that setting.
QList<DriverWire::Value> accessData(bool port, const QString& path, const Values& values)
{
    QList<DriverWire::Value> data = {
        {"URL", (port ? QStringLiteral("http://127.0.0.1") : QStringLiteral("http://{host}")) + path},
        {"Port", port ? "{port}" : ""},
        {"Account", ""},
        {"Login", ""},
        {"Sender", ""}};
    for (const auto& [name, value] : values) {
        data.append({name, value});
    }
    return data;
}

QString expectedRequest(Head head, const QString& target, bool port, const QString& body)
{
    // The length counts the body after conversion to the code page. For example, the form body
    // ending in "message=%E4" is 48 bytes long: "username=u" is 10, "&password=p" 11,
    // "&to=41791111111" 15 and "&message=%E4" 12.
    const QString length = QString::number(codepage::toAnsi(body).size());
    // The Host line carries only the address, never the port that went into the Port setting.
    const QString hostLine = QStringLiteral("Host: ") +
                             (port ? QStringLiteral("127.0.0.1") : QStringLiteral("{host}")) + QStringLiteral("\r\n");
    const QString requestLine = QStringLiteral("POST ") + target + QStringLiteral(" HTTP/1.0\r\n");
    if (head == Head::Xml) {
        return requestLine + QStringLiteral("Content-Type: text/xml\r\n") + hostLine +
               QStringLiteral("Content-Length: ") + length + QStringLiteral("\r\n\r\n") + body;
    }
    return requestLine + hostLine +
           QStringLiteral("User-Agent: Pelmora/1.x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                          "Content-Length: ") +
           length + QStringLiteral("\r\n\r\n") + body;
}

// The body of a request, decoded from the code page.
QString bodyOf(const QByteArray& request)
{
    // The body is what follows the first empty line, decoded from the code page back to the text
    // the expected request was built from.
    return codepage::fromAnsi(request.mid(request.indexOf("\r\n\r\n") + 4));
}

class XmlFormDrivers : public ::testing::Test
{
protected:
    void configure(qint32 row, bool port, const QString& path, const Values& values)
    {
        wire.store(row, accessData(port, path, values));
    }

    DriverWire wire;
};

} // namespace

TEST_F(XmlFormDrivers, SendsItsExactRequest)
{
    struct Case
    {
        // Names the case in failure output, along with what it shows.
        const char* what;
        qint32 row;
        // Whether the driver takes its port from the Port setting, as accessData and
        // expectedRequest both need to know.
        bool port;
        QString path;
        Values values;
        QStringList numbers;
        QString text;
        Head head;
        // The target the request line must carry. It can differ from path, for example
        // "/bulk/send.asp/" goes out as "/bulk/send.asp" and VFIRST's path gains a slash.
        QString target;
        QString body;
    };
    // The second number has a plus and blanks. The expected bodies show it normalised to
    // "0041792222222" or "41792222222".
    const QStringList two = {QStringLiteral("0041791111111"), QStringLiteral("+41 79 222 22 22")};
    // A national number among full ones. The SKYTE case shows "079 222 22 22" going out as
    // "0041792222222".
    const QStringList three = {QStringLiteral("0041791111111"), QStringLiteral("079 222 22 22"),
                               QStringLiteral("0041793333333")};
    const QStringList one = {QStringLiteral("0041791111111")};
    const Values plain = {{"Account", QStringLiteral("shop")}, {"Login", QStringLiteral("geheim99")}};
    // The SMSAT cases escape with named entities ("&amp;", "&quot;"), while the ASPSMS cases use
    // numeric references ("&#38;") even for letters such as "ä". An "@" in the SMSAT account
    // switches its login type from "user" to "email".
    const Case cases[] = {
        {"SMSAT: user login, ids counted from 1, the text in hexadecimal", 1, false, QStringLiteral("/xml_interface/"),
         plain, two, QStringLiteral("Hi"), Head::Xml, QStringLiteral("/xml_interface/"),
         smsatDocument(R"(<AccountLogin Type="user">shop</AccountLogin>)", "<AccountPass>geheim99</AccountPass>",
                       {"41791111111", "41792222222"}, "4869")},
        {"SMSAT: e-mail login, escaped access data, code page text, root path", 1, false, QString(),
         Values{{"Account", QStringLiteral("a&b@shop.ch")}, {"Login", QStringLiteral("ge\"heim<9")}}, one,
         QStringLiteral("Gr\u00fc\u00dfe \u20ac"), Head::Xml, QStringLiteral("/"),
         smsatDocument(R"(<AccountLogin Type="email">a&amp;b@shop.ch</AccountLogin>)",
                       "<AccountPass>ge&quot;heim&lt;9</AccountPass>", {"41791111111"}, "4772FCDF652080")},
        {"ASPSMS: its port, full numbers, character references", 11, true, QStringLiteral("/xmlsvr.asp"),
         plain + Values{{"Sender", QStringLiteral("Shop & Co")}}, two, QStringLiteral("a<b \u00e41 \u20ac"), Head::Xml,
         QStringLiteral("/xmlsvr.asp"),
         lines({R"(<?xml version="1.0" encoding="ISO-8859-1"?>)", "<aspsms>", "<Userkey>shop</Userkey>",
                "<Password>geheim99</Password>", "<Originator>Shop &#38; Co</Originator>", "<Recipient>",
                "<PhoneNumber>0041791111111</PhoneNumber>", "<PhoneNumber>0041792222222</PhoneNumber>", "</Recipient>",
                "<MessageData>a&#60;b &#228;1 &#8364;</MessageData>", "<Action>SendTextSMS</Action>", "</aspsms>"})},
        {"ASPSMS: no sender, no Originator line; access data as references", 11, true, QStringLiteral("/xmlsvr.asp/"),
         Values{{"Account", QStringLiteral("k&1")}, {"Login", QStringLiteral("p\u00e4>ss")}}, one, QStringLiteral("Hi"),
         Head::Xml, QStringLiteral("/xmlsvr.asp"),
         lines({R"(<?xml version="1.0" encoding="ISO-8859-1"?>)", "<aspsms>", "<Userkey>k&#38;1</Userkey>",
                "<Password>p&#228;&#62;ss</Password>", "<Recipient>", "<PhoneNumber>0041791111111</PhoneNumber>",
                "</Recipient>", "<MessageData>Hi</MessageData>", "<Action>SendTextSMS</Action>", "</aspsms>"})},
        {"SKYTE: the ASPSMS document, three recipients in one request", 12, true, QStringLiteral("/xmlsvr.asp"), plain,
         three, QStringLiteral("Hi"), Head::Xml, QStringLiteral("/xmlsvr.asp"),
         lines({R"(<?xml version="1.0" encoding="ISO-8859-1"?>)", "<aspsms>", "<Userkey>shop</Userkey>",
                "<Password>geheim99</Password>", "<Recipient>", "<PhoneNumber>0041791111111</PhoneNumber>",
                "<PhoneNumber>0041792222222</PhoneNumber>", "<PhoneNumber>0041793333333</PhoneNumber>", "</Recipient>",
                "<MessageData>Hi</MessageData>", "<Action>SendTextSMS</Action>", "</aspsms>"})},
        {"SMSITALY: plus number, stored values URL-encoded when not plain", 15, false,
         QStringLiteral("/bulk/send.asp/"),
         Values{{"Account", QStringLiteral("shop")},
                {"Login", QStringLiteral("pa&ss w")},
                {"Sender", QStringLiteral("My Shop")}},
         one, QStringLiteral("a b&c"), Head::Form, QStringLiteral("/bulk/send.asp"),
         QStringLiteral("Account=shop&Password=pa%26ss+w&Sender=My+Shop&Recipients=1&PhoneNumbers=%2B41791111111"
                        "&SMSData=a+b%26c")},
        {"STANDINGWAVE: three short numbers in one request, no sender", 19, false, QStringLiteral("/sendMessage"),
         plain, three, QStringLiteral("Hi there"), Head::Form, QStringLiteral("/sendMessage"),
         QStringLiteral("username=shop&password=geheim99&to=41791111111,41792222222,41793333333&message=Hi+there")},
        {"STANDINGWAVE: with a sender", 19, false, QStringLiteral("/sendMessage"),
         plain + Values{{"Sender", QStringLiteral("Shop 1")}}, one, QStringLiteral("Hi"), Head::Form,
         QStringLiteral("/sendMessage"),
         QStringLiteral("username=shop&password=geheim99&to=41791111111&from=Shop+1&message=Hi")},
        {"HSLSMS: its port, the text/xml head, the text as references with its blanks", 17, true,
         QStringLiteral("/push/"),
         Values{{"Account", QStringLiteral("shop")},
                {"Login", QStringLiteral("gehe&im9")},
                {"Sender", QStringLiteral("My Shop")}},
         two, QStringLiteral("a b & <c> \u00e4"), Head::Xml, QStringLiteral("/push"),
         QStringLiteral("clientid=shop&password=gehe%26im9&srcaddr=My+Shop&text=a b &#38; &#60;c&#62; &#228;"
                        "&destaddr=0041791111111,0041792222222")},
        {"HSLSMS: no sender", 17, true, QStringLiteral("/push"), plain, one, QStringLiteral("Hi"), Head::Xml,
         QStringLiteral("/push"), QStringLiteral("clientid=shop&password=geheim99&text=Hi&destaddr=0041791111111")},
        {"VFIRST: the whole document URL-encoded, the path keeps its slash", 22, false,
         QStringLiteral("/psms/servlet/psms.Eservice2"), plain + Values{{"Sender", QStringLiteral("Shop")}}, two,
         QStringLiteral("Hi you"), Head::Form, QStringLiteral("/psms/servlet/psms.Eservice2/"),
         bsHelper::UrlEncode(lines({R"(<?xml version="1.0" encoding="ISO-8859-1"?>)",
                                    R"(<!DOCTYPE MESSAGE SYSTEM "http://127.0.0.1/psms/dtd/messagev12.dtd" >)",
                                    R"(<MESSAGE VER="1.2">)", R"(<USER USERNAME="shop" PASSWORD="geheim99"/>)",
                                    R"(<SMS  UDH="0" CODING="1" Text="Hi you" PROPERTY="0" ID="1">)",
                                    R"(<ADDRESS FROM="Shop" TO="41791111111" SEQ="1"/>)",
                                    R"(<ADDRESS FROM="Shop" TO="41792222222" SEQ="2"/>)", "</SMS>", "</MESSAGE>"}))},
    };
    // configure rewrites all five access values, so a sender from an earlier case cannot appear in
    // a later request.
    for (const Case& c : cases) {
        configure(c.row, c.port, c.path, c.values);
        const DriverWire::Exchange sent = wire.send(c.row, c.numbers, c.text, Accepted);
        // Accepted holds both the code and the error code the seven drivers look for, so every
        // case must be accepted.
        EXPECT_TRUE(sent.sent) << c.what << ": " << sent.lastMessage.toStdString();
        ASSERT_EQ(sent.requests.size(), 1) << c.what;
        // expectedRequest builds the full request, and wire.bytes turns it into the bytes
        // compared. The case's description is streamed on failure.
        EXPECT_EQ(sent.requests.value(0), wire.bytes(expectedRequest(c.head, c.target, c.port, c.body))) << c.what;
    }
}

TEST_F(XmlFormDrivers, ContentLengthCountsTheBodyBytesWithItsLineEnds)
{
    // One-letter access data keep the bodies short enough to count by hand.
    const Values access = {{"Account", QStringLiteral("u")}, {"Login", QStringLiteral("p")}};
    const QString one = QStringLiteral("0041791111111");
    configure(19, false, QStringLiteral("/sendMessage"), access);
    // The "ä" is one code-page byte but three characters once percent-encoded, so the 48 counts
    // the encoded form.
    EXPECT_TRUE(wire.send(19, {one}, QStringLiteral("\u00e4"), Accepted)
                    .requests.value(0)
                    .endsWith("Content-Length: 48\r\n\r\nusername=u&password=p&to=41791111111&message=%E4"));

    configure(1, false, QStringLiteral("/"), access);
    // Twelve lines, each with its CR LF.
    EXPECT_TRUE(wire.send(1, {one}, QStringLiteral("Hi"), Accepted)
                    .requests.value(0)
                    .contains("\r\nContent-Length: 330\r\n\r\n<?xml "));

    // With a "/" path the VFIRST target becomes "/" plus its own slash.
    configure(22, false, QStringLiteral("/"), access);
    // The document's quotes, brackets and line ends go percent-encoded, its blanks as "+".
    const QByteArray vfirst = wire.send(22, {one}, QStringLiteral("Hi"), Accepted).requests.value(0);
    EXPECT_TRUE(vfirst.contains(
        "\r\n\r\n%3C%3Fxml+version%3D%221%2E0%22+encoding%3D%22ISO%2D8859%2D1%22%3F%3E%0D%0A%3C%21DOCTYPE+MESSAGE"))
        << vfirst.toStdString();
}

namespace {

// The text of each element without children and the value of each attribute ("USER@PASSWORD") of a document that must
// parse without error.
std::map<QString, QString> readDocument(const QByteArray& bytes)
{
    // Keys are element names, or "element@attribute" for attributes. A repeated element or
    // attribute keeps its last value, and text pieces of one element are appended.
    std::map<QString, QString> values;
    QXmlStreamReader reader(bytes);
    QString element;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // Only the innermost open element collects text. The end tag clears it, so text after
            // a child's end is not added to anything.
            element = reader.name().toString();
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                values[element + QLatin1Char('@') + attribute.name().toString()] = attribute.value().toString();
            }
        } else if (reader.isEndElement()) {
            element.clear();
        } else if (reader.isCharacters() && !element.isEmpty()) {
            values[element] += reader.text().toString();
        }
    }
    // A parse error fails the test here but the map is still returned, so the value checks after
    // it report too.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString() << "\n" << bytes.toStdString();
    return values;
}

} // namespace

TEST_F(XmlFormDrivers, DocumentsStayWellFormedAndCarryTheValuesUnchanged)
{
    // Quotes, angle brackets, an ampersand, umlauts and the euro sign cover every character that
    // could break an element text or an attribute value.
    const QString text = QStringLiteral("Er sagte \"<Hallo> & Gr\u00fc\u00dfe\" f\u00fcr 5 \u20ac");
    const QString account = QStringLiteral("sh\"op<&1");
    const QString password = QStringLiteral("pa&ss\"w\u00f6rt");
    const QString sender = QStringLiteral("A&B \"C\"");
    const Values values = {{"Account", account}, {"Login", password}, {"Sender", sender}};
    const QStringList numbers = {QStringLiteral("0041791111111"), QStringLiteral("0041792222222")};

    configure(1, false, QStringLiteral("/xml_interface/"), values);
    const DriverWire::Exchange smsatSent = wire.send(1, numbers, text, Accepted);
    ASSERT_TRUE(smsatSent.sent);
    // The body is decoded and encoded back to code-page bytes so the parser reads the document's
    // own bytes.
    auto smsat = readDocument(codepage::toAnsi(bodyOf(smsatSent.requests.value(0))));
    EXPECT_EQ(smsat[QStringLiteral("AccountLogin")], account);
    EXPECT_EQ(smsat[QStringLiteral("AccountPass")], password);
    // The SMSAT text goes as hexadecimal of the code-page bytes, so it is turned back into bytes
    // and decoded before comparing.
    EXPECT_EQ(codepage::fromAnsi(QByteArray::fromHex(smsat[QStringLiteral("Text")].toLatin1())), text);

    configure(11, true, QStringLiteral("/xmlsvr.asp"), values);
    const DriverWire::Exchange aspsmsSent = wire.send(11, numbers, text, Accepted);
    ASSERT_TRUE(aspsmsSent.sent);
    auto aspsms = readDocument(codepage::toAnsi(bodyOf(aspsmsSent.requests.value(0))));
    EXPECT_EQ(aspsms[QStringLiteral("Userkey")], account);
    EXPECT_EQ(aspsms[QStringLiteral("Password")], password);
    EXPECT_EQ(aspsms[QStringLiteral("Originator")], sender);
    EXPECT_EQ(aspsms[QStringLiteral("MessageData")], text);

    // A line break in the text survives the attribute it travels in.
    const QString twoLines = text + QStringLiteral("\r\nBis bald");
    configure(22, false, QStringLiteral("/psms/servlet/psms.Eservice2"), values);
    const DriverWire::Exchange vfirstSent = wire.send(22, numbers, twoLines, Accepted);
    ASSERT_TRUE(vfirstSent.sent);
    // "+" becomes a blank before percent-decoding. In the other order a plus sign from the text,
    // sent as "%2B", would wrongly become a blank.
    const QByteArray form = codepage::toAnsi(bodyOf(vfirstSent.requests.value(0))).replace('+', ' ');
    auto vfirst = readDocument(QByteArray::fromPercentEncoding(form));
    EXPECT_EQ(vfirst[QStringLiteral("USER@USERNAME")], account);
    EXPECT_EQ(vfirst[QStringLiteral("USER@PASSWORD")], password);
    EXPECT_EQ(vfirst[QStringLiteral("SMS@Text")], twoLines);
    EXPECT_EQ(vfirst[QStringLiteral("ADDRESS@FROM")], sender);
    // The map keeps the last ADDRESS, so SEQ "2" shows that both recipients are in the document,
    // numbered from 1.
    EXPECT_EQ(vfirst[QStringLiteral("ADDRESS@SEQ")], QStringLiteral("2"));
}

TEST_F(XmlFormDrivers, SkyteIsTheAspsmsDriverUnderItsOwnName)
{
    // Only row 11 is configured: the row 12 driver sends with the ASPSMS access data.
    configure(11, true, QStringLiteral("/xmlsvr.asp"),
              {{"Account", QStringLiteral("shop")}, {"Login", QStringLiteral("geheim99")}});
    const auto skyte = DriverWire::create(12);
    const auto aspsms = DriverWire::create(11);
    EXPECT_EQ(skyte->Name(), QStringLiteral("skyte.ch"));
    EXPECT_EQ(skyte->HomePage(), QStringLiteral("www.skyte.ch"));
    EXPECT_NE(skyte->Name(), aspsms->Name());
    EXPECT_NE(skyte->HomePage(), aspsms->HomePage());
    EXPECT_FALSE(skyte->NeedSetup());
    // Confirmations are not offered, which the acceptance check below therefore does not involve.
    EXPECT_FALSE(skyte->GetConfirmationEnabled());

    FakeServer& server = wire.server();
    // A refusal for all three numbers. They go out in one connection, and the message carries the
    // error description.
    server.setAnswers(
        {"HTTP/1.0 200 OK\r\n\r\n<ErrorCode>5</ErrorCode><ErrorDescription>No credit</ErrorDescription>"});
    EXPECT_FALSE(skyte->SendManySms(
        {QStringLiteral("0041791111111"), QStringLiteral("0041792222222"), QStringLiteral("0041793333333")},
        QStringLiteral("Hi"), false));
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_EQ(skyte->LastMessage(), QStringLiteral("Server response: \r\nNo credit"));

    server.setAnswers({Accepted});
    EXPECT_TRUE(skyte->SendSMS(QStringLiteral("0041791111111"), QStringLiteral("Hi"), false));
    EXPECT_EQ(skyte->LastMessage(), QStringLiteral("SMS send successfully"));
    EXPECT_FALSE(skyte->WasCancelled());

    // A cancel reaches the wait of the ASPSMS driver beneath.
    server.setBehaviour(FakeServer::Behaviour::Silent);
    const QMetaObject::Connection cancel =
        QObject::connect(&server, &FakeServer::requestArrived, [&skyte] { skyte->CancelSend(); });
    EXPECT_FALSE(skyte->SendSMS(QStringLiteral("0041791111111"), QStringLiteral("Hi"), false));
    // Disconnected so no later send is cancelled, and the gateway answers again for the exchange
    // below.
    QObject::disconnect(cancel);
    server.setBehaviour(FakeServer::Behaviour::Answer);
    EXPECT_TRUE(skyte->WasCancelled());
    EXPECT_EQ(skyte->LastMessage(), QStringLiteral("cancelled while waiting for the gateway"));

    // The ASPSMS access data decide: without a port it needs setup and sends nothing.
    configure(11, false, QStringLiteral("/xmlsvr.asp"),
              {{"Account", QStringLiteral("shop")}, {"Login", QStringLiteral("geheim99")}});
    const DriverWire::Exchange unset = wire.send(12, {QStringLiteral("0041791111111")}, QStringLiteral("Hi"), Accepted);
    EXPECT_TRUE(unset.needSetup);
    EXPECT_FALSE(unset.sent);
    EXPECT_EQ(unset.lastMessage, QStringLiteral("Please setup the interface first!"));
    EXPECT_TRUE(unset.requests.isEmpty());
}

TEST_F(XmlFormDrivers, MissingRequiredValuesRefuseWithoutConnecting)
{
    struct Case
    {
        qint32 row;
        bool port;
        Values values;
        bool needSetup;
    };
    const Values full = {{"Account", QStringLiteral("shop")}, {"Login", QStringLiteral("geheim99")}};
    // Cases with a missing required value: a port that is 0 or not a number ("port", "x5061")
    // counts as missing, row 15 needs a sender and row 19 needs its login. The cases without
    // needSetup show which values are enough.
    const Case cases[] = {
        {1, false, {{"Login", QStringLiteral("geheim99")}}, true},
        {1, false, full, false},
        {11, false, full, true},
        {11, false, full + Values{{"Port", QStringLiteral("0")}}, true},
        {11, false, full + Values{{"Port", QStringLiteral("port")}}, true},
        {12, true, {{"Account", QStringLiteral("shop")}}, true},
        {15, false, full, true},
        {15, false, full + Values{{"Sender", QStringLiteral("Shop")}}, false},
        {19, false, {{"Account", QStringLiteral("shop")}}, true},
        {19, false, full, false},
        {17, false, full + Values{{"Port", QStringLiteral("x5061")}}, true},
        {17, true, full, false},
        {22, false, {{"Login", QStringLiteral("geheim99")}}, true},
        {22, false, full, false},
    };
    for (const Case& c : cases) {
        // The port flag of the case decides whether a valid port is stored at all.
        configure(c.row, c.port, QStringLiteral("/send"), c.values);
        const auto driver = DriverWire::create(c.row);
        EXPECT_EQ(driver->NeedSetup(), c.needSetup) << c.row << " with " << c.values.size() << " values";
        // Only the refusals are sent, to show they send nothing; the other cases only check
        // NeedSetup.
        if (c.needSetup) {
            const DriverWire::Exchange refused =
                wire.send(c.row, {QStringLiteral("0041791111111")}, QStringLiteral("Hi"), Accepted);
            EXPECT_FALSE(refused.sent);
            EXPECT_EQ(refused.lastMessage, QStringLiteral("Please setup the interface first!"));
            EXPECT_TRUE(refused.requests.isEmpty()) << c.row;
        }
    }
}

TEST_F(XmlFormDrivers, SmsItalySendsOneRequestPerNumberAndStopsAtARefusal)
{
    configure(15, false, QStringLiteral("/bulk/send.asp"),
              {{"Account", QStringLiteral("shop")},
               {"Login", QStringLiteral("geheim99")},
               {"Sender", QStringLiteral("Shop")}});
    // Read to the length the answer announces, the connection left open.
    wire.server().setCloseAfterAnswer(false);
    // One answer is queued per number. The second one refuses with "-ERR", so the third number is
    // never requested.
    const DriverWire::Exchange sent = wire.send(
        15, {QStringLiteral("0041791111111"), QStringLiteral("0041792222222"), QStringLiteral("0041793333333")},
        QStringLiteral("Hi"),
        QList<QByteArray>{"HTTP/1.0 200 OK\r\nContent-Length: 6\r\n\r\n+OK 12",
                          "HTTP/1.0 200 OK\r\nContent-Length: 13\r\n\r\n-ERR 5 number", Accepted});
    EXPECT_FALSE(sent.sent);
    // One request per number, and none after the refusal.
    ASSERT_EQ(sent.requests.size(), 2);
    EXPECT_TRUE(sent.requests.value(0).contains("&Recipients=1&PhoneNumbers=%2B41791111111&"));
    EXPECT_TRUE(sent.requests.value(1).contains("&Recipients=1&PhoneNumbers=%2B41792222222&"));
    EXPECT_EQ(sent.lastMessage, QStringLiteral("Server response: \r\n-ERR 5 number"));
}

TEST_F(XmlFormDrivers, NoFormOfThePasswordReachesTheLogsOrTheOutcome)
{
    const QString password = QStringLiteral("pa&ss\"w0rd");
    // The forms the password can take in a request, built from the account and the password. These
    // serve both as the echo and as the search terms below.
    const QStringList forms = DriverWire::SecretForms(QStringLiteral("shop"), password);
    // The gateway echoes the password in every form a request can carry it.
    const QByteArray answer = "HTTP/1.0 200 OK\r\n\r\n<html><body><Code>2000</Code><ErrorCode>1</ErrorCode>echo " +
                              codepage::toAnsi(forms.join(QLatin1Char(' '))) + "</body></html>";
    for (const qint32 row : {1, 11, 12, 15, 17, 19, 22}) {
        // The rows that read their port from the Port setting.
        const bool port = row == 11 || row == 12 || row == 17;
        configure(row, port, QStringLiteral("/send"),
                  {{"Account", QStringLiteral("shop")}, {"Login", password}, {"Sender", QStringLiteral("Shop")}});
        const DriverWire::Exchange sent =
            wire.send(row, {QStringLiteral("0041791111111")}, QStringLiteral("Hi"), answer);
        ASSERT_TRUE(sent.sent) << row;
        const QString request = codepage::fromAnsi(sent.requests.value(0));
        // At least one form of the password must be in the request, so its absence from the logs
        // and the outcome means something.
        EXPECT_TRUE(std::any_of(forms.begin(), forms.end(), [&request](const QString& form) {
            return request.contains(form);
        })) << row;
        EXPECT_FALSE(sent.lastMessage.contains(QStringLiteral("w0rd"))) << sent.lastMessage.toStdString();
    }
    // Neither the trace nor the application log may hold the plain password or its two usual
    // starts.
    for (const QString& log : {wire.logs().trace(), wire.logs().appLog()}) {
        EXPECT_FALSE(log.contains(QStringLiteral("w0rd"))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("pa&"))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("pa%26"))) << log.toStdString();
    }
    // The trace keeps the echoed answer with each form masked as "*****", rather than dropping the
    // answer.
    EXPECT_TRUE(wire.logs().trace().contains(QStringLiteral("echo ***** ***** ***** ***** *****")))
        << wire.logs().trace().toStdString();
}

TEST_F(XmlFormDrivers, SendFromTheCommandLineThroughEachProvider)
{
    struct Case
    {
        qint32 row;
        // The fake gateway's port goes into the "Port" setting.
        bool port;
        // The configured path "/send/" keeps its slash for rows 1 and 22 and loses it for the
        // others.
        const char* requestLine;
        const char* accepting;
        // What the command line prints on success, one line ending in LF.
        QString acceptedOutput;
        // A refusal for the provider; "{echo}" stands for the password in every form.
        const char* refusing;
    };
    const Case cases[] = {
        {1, false, "POST /send/ HTTP/1.0\r\n", "<Code>2000</Code>",
         QStringLiteral("R\u00fcckmeldung des Servers\r\nSMS angenommen und versandt\n"),
         "HTTP/1.0 200 OK\r\n\r\n<Code>4001</Code>{echo}"},
        {11, true, "POST /send HTTP/1.0\r\n", "<ErrorCode>1</ErrorCode>", QStringLiteral("SMS send successfully\n"),
         "HTTP/1.0 200 OK\r\n\r\n<ErrorCode>3</ErrorCode><ErrorDescription>{echo}</ErrorDescription>"},
        {12, true, "POST /send HTTP/1.0\r\n", "<ErrorCode>1</ErrorCode>", QStringLiteral("SMS send successfully\n"),
         "HTTP/1.0 200 OK\r\n\r\n<ErrorCode>3</ErrorCode><ErrorDescription>{echo}</ErrorDescription>"},
        {15, false, "POST /send HTTP/1.0\r\n", "+OK 1", QStringLiteral("Server response: \r\n+OK 1\n"),
         "HTTP/1.0 200 OK\r\n\r\n-ERR 9 {echo}"},
        {19, false, "POST /send HTTP/1.0\r\n", "queued", QStringLiteral("Server response: queued\n"),
         "HTTP/1.0 503 Service Unavailable\r\n\r\n{echo}"},
        {17, true, "POST /send HTTP/1.0\r\n", "<html><body>SENT</body></html>",
         QStringLiteral("Server response: SENT\n"), "HTTP/1.0 200 OK\r\n\r\n<html><body>FAIL {echo}</body></html>"},
        {22, false, "POST /send/ HTTP/1.0\r\n", "<MESSAGEACK/>", QStringLiteral("SMS send successfully\n"),
         "HTTP/1.0 200 OK\r\n\r\n<MESSAGEACK><ERROR CODE=\"1\"/>{echo}</MESSAGEACK>"},
    };
    const QString password = QStringLiteral("s3cret&\"pw");
    const QStringList forms = DriverWire::SecretForms(QStringLiteral("shop"), password);
    for (const Case& c : cases) {
        configure(c.row, c.port, QStringLiteral("/send/"),
                  {{"Account", QStringLiteral("shop")}, {"Login", password}, {"Sender", QStringLiteral("Shop")}});
        // A national number with blanks, as typed on a command line.
        const DriverWire::CommandLineRun accepted =
            wire.sendFromCommandLine(c.row, QStringLiteral("079 123 45 67"), QStringLiteral("Gr\u00fc\u00dfe"),
                                     QByteArray("HTTP/1.0 200 OK\r\n\r\n") + c.accepting);
        EXPECT_EQ(accepted.exitCode, 0) << c.row << accepted.err.toStdString();
        EXPECT_EQ(accepted.out, c.acceptedOutput) << c.row;
        ASSERT_EQ(accepted.requests.size(), 1) << c.row;
        EXPECT_TRUE(accepted.requests.value(0).startsWith(c.requestLine)) << accepted.requests.value(0).toStdString();
        EXPECT_TRUE(accepted.smsLog.contains(QStringLiteral("\tGr\u00fc\u00dfe\tTrue\t"))) << c.row;

        // "{echo}" is replaced by every form of the password, and the answer is converted to
        // code-page bytes as a gateway would send it.
        const QByteArray refusing = codepage::toAnsi(
            QString::fromUtf8(c.refusing).replace(QStringLiteral("{echo}"), forms.join(QLatin1Char(' '))));
        const DriverWire::CommandLineRun refused =
            wire.sendFromCommandLine(c.row, QStringLiteral("079 123 45 67"), QStringLiteral("Hi"), refusing);
        // A refusal ends the command with exit code 1, and its row is logged as "False".
        EXPECT_EQ(refused.exitCode, 1) << c.row << refused.out.toStdString();
        EXPECT_TRUE(refused.smsLog.contains(QStringLiteral("\tHi\tFalse\t"))) << c.row;
        // Output, error output, log rows and everything else leaks inspects are checked for both
        // runs.
        for (const DriverWire::CommandLineRun* run : {&accepted, &refused}) {
            const QStringList leaks = run->leaks(forms);
            EXPECT_TRUE(leaks.isEmpty()) << c.row << ": " << leaks.join(QStringLiteral(", ")).toStdString();
        }
    }
}

// A body that follows its header block after a pause is judged whole, under each end rule, and logged so.
TEST_F(XmlFormDrivers, ABodyAfterAPauseIsJudgedWholeAndLoggedSo)
{
    struct Case
    {
        // The rule the driver uses to tell where its answer ends: first data, the closing html tag
        // or the Content-Length.
        const char* rule;
        qint32 row;
        bool port;
        QByteArray head;
        QByteArray body;
        bool sent;
        const char* message;
    };
    const QByteArray head = "HTTP/1.0 200 OK\r\n\r\n";
    const Case cases[] = {
        {"first data, HSLSMS refusing", 17, true, head, "<html><body>FAIL: insufficient credit</body></html>", false,
         "FAIL: insufficient credit"},
        {"first data, ASPSMS accepting", 11, true, head, "<ErrorCode>1</ErrorCode>", true, "SMS send successfully"},
        {"html close, EDIS refusing", 3, false, head, "<html><h1>ERROR 7</h1></html>", false, "ERROR 7"},
        {"content length, SMSCREATOR refusing", 9, false, "HTTP/1.0 200 OK\r\nContent-Length: 8\r\n\r\n", "ERROR:42",
         false, "42"},
    };
    QTemporaryDir folder;
    // SmsLogFile is a global. std::exchange points it to the temporary folder, and the scope guard
    // puts it back on any exit from the test.
    const QString previousSmsLog = std::exchange(SmsLogFile, folder.filePath(QStringLiteral("SMSLOG.TXT")));
    const auto restoreSmsLog = qScopeGuard([&previousSmsLog] { SmsLogFile = previousSmsLog; });
    Settings->setDoLogSMS(true);
    // With the connection left open the end of the answer cannot come from the close, so only the
    // driver's own rule decides it.
    wire.server().setCloseAfterAnswer(false);
    for (const Case& c : cases) {
        configure(c.row, c.port, QStringLiteral("/send"),
                  {{"Account", QStringLiteral("shop")}, {"Login", QStringLiteral("s3cret-pw")}});
        // The head arrives first and the body 800 ms later, so a driver that judged the head alone
        // would see an empty body.
        wire.server().setAnswerChunks({c.head, c.body}, 800ms);
        const std::unique_ptr<iSMSGateWay> driver = DriverWire::create(c.row);
        const bsHelper::SendResult result =
            bsHelper::SendAndLog(*driver, QStringLiteral("0041791111111"), QStringLiteral("Hi"), false);
        EXPECT_EQ(result.sent, c.sent) << c.rule;
        EXPECT_TRUE(result.message.contains(QLatin1String(c.message)))
            << c.rule << ": " << result.message.toStdString();
        // The log ends in CR LF, so the split leaves an empty last element and the latest row is
        // at size minus two.
        const QStringList rows = QString::fromLatin1(testenv::readFile(SmsLogFile)).split(QStringLiteral("\r\n"));
        EXPECT_TRUE(rows.value(rows.size() - 2)
                        .contains(c.sent ? QStringLiteral("\tHi\tTrue\t") : QStringLiteral("\tHi\tFalse\t")))
            << c.rule << ": " << rows.value(rows.size() - 2).toStdString();
    }
}
