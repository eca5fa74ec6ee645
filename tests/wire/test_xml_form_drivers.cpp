// The XML document and form-post drivers (SMSAT, ASPSMS, SKYTE, SMSITALY, STANDINGWAVE, HSLSMS, VFIRST) end to end
// against a fake gateway: the exact request bytes, documents that stay well-formed whatever the values hold, one
// request for many recipients, the forwarding gateway, and secrets kept out of the logs in every form.

#include "app/clsSettings.h"
#include "app/globals.h"
#include "app/varnokbinding.h"
#include "gateways/GatewayCatalogue.h"
#include "platform/codepage.h"
#include "support/FakeServer.h"
#include "support/LogCapture.h"
#include "transport/Encoders.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// Judged as an acceptance by each of the seven drivers.
const QByteArray Accepted =
    "HTTP/1.0 200 OK\r\n\r\n<html><body><Code>2000</Code><ErrorCode>1</ErrorCode></body></html>";

using Values = QList<std::pair<const char*, QString>>;

enum class Head
{
    Xml,
    Form
};

// The text and CR LF after each line.
QString lines(std::initializer_list<const char*> texts)
{
    QString joined;
    for (const char* text : texts) {
        joined += QString::fromUtf8(text) + QStringLiteral("\r\n");
    }
    return joined;
}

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

class XmlFormDrivers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Settings->setCountryCode(QStringLiteral("0041"));
        CurrentLanguage = 2;
        ASSERT_TRUE(server.start());
        server.setAnswer(Accepted);
        server.setCloseAfterAnswer(true);
    }

    // Stores a gateway's access data with its URL on the fake gateway. A driver with a "Port" setting gets a URL
    // without a port and the fake gateway's port in that setting.
    void configure(const char* subkey, bool port, const QString& path, const Values& values) const
    {
        const QString key = clsSettings::MainKey() + QLatin1Char('\\') + QLatin1String(subkey);
        const QString portText = port ? QString::number(server.serverPort()) : QString();
        varnok::reg_SaveSettingString(key, QStringLiteral("URL"), QStringLiteral("http://") + host(port) + path);
        varnok::reg_SaveSettingString(key, QStringLiteral("Port"), portText);
        for (const char* name : {"Account", "Login", "Sender"}) {
            varnok::reg_SaveSettingString(key, QLatin1String(name), QString());
        }
        for (const auto& [name, value] : values) {
            varnok::reg_SaveSettingString(key, QLatin1String(name), value);
        }
    }

    QString host(bool port) const { return port ? QStringLiteral("127.0.0.1") : server.address(); }

    QString expectedRequest(Head head, const QString& target, bool port, const QString& body) const
    {
        const QString length = QString::number(codepage::toAnsi(body).size());
        const QString hostLine = QStringLiteral("Host: ") + host(port) + QStringLiteral("\r\n");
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

    // The body of the last request, decoded from the code page.
    QString lastBody() const
    {
        const QByteArray request = server.requests().value(server.requests().size() - 1);
        return codepage::fromAnsi(request.mid(request.indexOf("\r\n\r\n") + 4));
    }

    LogCapture logs{true};
    FakeServer server;
};

} // namespace

TEST_F(XmlFormDrivers, SendsItsExactRequest)
{
    struct Case
    {
        const char* what;
        qint32 row;
        const char* subkey;
        bool port;
        QString path;
        Values values;
        QStringList numbers;
        QString text;
        Head head;
        QString target;
        QString body;
    };
    const QStringList two = {QStringLiteral("0041791111111"), QStringLiteral("+41 79 222 22 22")};
    const QStringList three = {QStringLiteral("0041791111111"), QStringLiteral("079 222 22 22"),
                               QStringLiteral("0041793333333")};
    const QStringList one = {QStringLiteral("0041791111111")};
    const Values plain = {{"Account", QStringLiteral("shop")}, {"Login", QStringLiteral("geheim99")}};
    const Case cases[] = {
        {"SMSAT: user login, ids counted from 1, the text in hexadecimal", 1, "SMSAT", false,
         QStringLiteral("/xml_interface/"), plain, two, QStringLiteral("Hi"), Head::Xml,
         QStringLiteral("/xml_interface/"),
         smsatDocument(R"(<AccountLogin Type="user">shop</AccountLogin>)", "<AccountPass>geheim99</AccountPass>",
                       {"41791111111", "41792222222"}, "4869")},
        {"SMSAT: e-mail login, escaped access data, code page text, root path", 1, "SMSAT", false, QString(),
         Values{{"Account", QStringLiteral("a&b@shop.ch")}, {"Login", QStringLiteral("ge\"heim<9")}}, one,
         QStringLiteral("Gr\u00fc\u00dfe \u20ac"), Head::Xml, QStringLiteral("/"),
         smsatDocument(R"(<AccountLogin Type="email">a&amp;b@shop.ch</AccountLogin>)",
                       "<AccountPass>ge&quot;heim&lt;9</AccountPass>", {"41791111111"}, "4772FCDF652080")},
        {"ASPSMS: its port, full numbers, character references", 11, "ASPSMS", true, QStringLiteral("/xmlsvr.asp"),
         plain + Values{{"Sender", QStringLiteral("Shop & Co")}}, two, QStringLiteral("a<b \u00e41 \u20ac"), Head::Xml,
         QStringLiteral("/xmlsvr.asp"),
         lines({R"(<?xml version="1.0" encoding="ISO-8859-1"?>)", "<aspsms>", "<Userkey>shop</Userkey>",
                "<Password>geheim99</Password>", "<Originator>Shop &#38; Co</Originator>", "<Recipient>",
                "<PhoneNumber>0041791111111</PhoneNumber>", "<PhoneNumber>0041792222222</PhoneNumber>", "</Recipient>",
                "<MessageData>a&#60;b &#228;1 &#8364;</MessageData>", "<Action>SendTextSMS</Action>", "</aspsms>"})},
        {"ASPSMS: no sender, no Originator line; access data as references", 11, "ASPSMS", true,
         QStringLiteral("/xmlsvr.asp/"),
         Values{{"Account", QStringLiteral("k&1")}, {"Login", QStringLiteral("p\u00e4>ss")}}, one, QStringLiteral("Hi"),
         Head::Xml, QStringLiteral("/xmlsvr.asp"),
         lines({R"(<?xml version="1.0" encoding="ISO-8859-1"?>)", "<aspsms>", "<Userkey>k&#38;1</Userkey>",
                "<Password>p&#228;&#62;ss</Password>", "<Recipient>", "<PhoneNumber>0041791111111</PhoneNumber>",
                "</Recipient>", "<MessageData>Hi</MessageData>", "<Action>SendTextSMS</Action>", "</aspsms>"})},
        {"SKYTE: the ASPSMS document, three recipients in one request", 12, "ASPSMS", true,
         QStringLiteral("/xmlsvr.asp"), plain, three, QStringLiteral("Hi"), Head::Xml, QStringLiteral("/xmlsvr.asp"),
         lines({R"(<?xml version="1.0" encoding="ISO-8859-1"?>)", "<aspsms>", "<Userkey>shop</Userkey>",
                "<Password>geheim99</Password>", "<Recipient>", "<PhoneNumber>0041791111111</PhoneNumber>",
                "<PhoneNumber>0041792222222</PhoneNumber>", "<PhoneNumber>0041793333333</PhoneNumber>", "</Recipient>",
                "<MessageData>Hi</MessageData>", "<Action>SendTextSMS</Action>", "</aspsms>"})},
        {"SMSITALY: plus number, stored values URL-encoded when not plain", 15, "SMSITALY", false,
         QStringLiteral("/bulk/send.asp/"),
         Values{{"Account", QStringLiteral("shop")},
                {"Login", QStringLiteral("pa&ss w")},
                {"Sender", QStringLiteral("My Shop")}},
         one, QStringLiteral("a b&c"), Head::Form, QStringLiteral("/bulk/send.asp"),
         QStringLiteral("Account=shop&Password=pa%26ss+w&Sender=My+Shop&Recipients=1&PhoneNumbers=%2B41791111111"
                        "&SMSData=a+b%26c")},
        {"STANDINGWAVE: three short numbers in one request, no sender", 19, "STANDINGWAVE", false,
         QStringLiteral("/sendMessage"), plain, three, QStringLiteral("Hi there"), Head::Form,
         QStringLiteral("/sendMessage"),
         QStringLiteral("username=shop&password=geheim99&to=41791111111,41792222222,41793333333&message=Hi+there")},
        {"STANDINGWAVE: with a sender", 19, "STANDINGWAVE", false, QStringLiteral("/sendMessage"),
         plain + Values{{"Sender", QStringLiteral("Shop 1")}}, one, QStringLiteral("Hi"), Head::Form,
         QStringLiteral("/sendMessage"),
         QStringLiteral("username=shop&password=geheim99&to=41791111111&from=Shop+1&message=Hi")},
        {"HSLSMS: its port, the text/xml head, the text as references with its blanks", 17, "HSLSMS", true,
         QStringLiteral("/push/"),
         Values{{"Account", QStringLiteral("shop")},
                {"Login", QStringLiteral("gehe&im9")},
                {"Sender", QStringLiteral("My Shop")}},
         two, QStringLiteral("a b & <c> \u00e4"), Head::Xml, QStringLiteral("/push"),
         QStringLiteral("clientid=shop&password=gehe%26im9&srcaddr=My+Shop&text=a b &#38; &#60;c&#62; &#228;"
                        "&destaddr=0041791111111,0041792222222")},
        {"HSLSMS: no sender", 17, "HSLSMS", true, QStringLiteral("/push"), plain, one, QStringLiteral("Hi"), Head::Xml,
         QStringLiteral("/push"), QStringLiteral("clientid=shop&password=geheim99&text=Hi&destaddr=0041791111111")},
        {"VFIRST: the whole document URL-encoded, the path keeps its slash", 22, "VFIRST", false,
         QStringLiteral("/psms/servlet/psms.Eservice2"), plain + Values{{"Sender", QStringLiteral("Shop")}}, two,
         QStringLiteral("Hi you"), Head::Form, QStringLiteral("/psms/servlet/psms.Eservice2/"),
         bsHelper::UrlEncode(lines({R"(<?xml version="1.0" encoding="ISO-8859-1"?>)",
                                    R"(<!DOCTYPE MESSAGE SYSTEM "http://127.0.0.1/psms/dtd/messagev12.dtd" >)",
                                    R"(<MESSAGE VER="1.2">)", R"(<USER USERNAME="shop" PASSWORD="geheim99"/>)",
                                    R"(<SMS  UDH="0" CODING="1" Text="Hi you" PROPERTY="0" ID="1">)",
                                    R"(<ADDRESS FROM="Shop" TO="41791111111" SEQ="1"/>)",
                                    R"(<ADDRESS FROM="Shop" TO="41792222222" SEQ="2"/>)", "</SMS>", "</MESSAGE>"}))},
    };
    for (const Case& c : cases) {
        configure(c.subkey, c.port, c.path, c.values);
        const auto driver = GatewayCatalogue::Create(c.row);
        const int before = server.connectionCount();
        EXPECT_TRUE(driver->SendManySms(c.numbers, c.text, false)) << c.what;
        EXPECT_EQ(driver->LastMessage().isEmpty(), false) << c.what;
        ASSERT_EQ(server.connectionCount(), before + 1) << c.what;
        const QByteArray expected = codepage::toAnsi(expectedRequest(c.head, c.target, c.port, c.body));
        EXPECT_EQ(server.requests().last(), expected) << c.what;
    }
}

TEST_F(XmlFormDrivers, ContentLengthCountsTheBodyBytesWithItsLineEnds)
{
    configure("STANDINGWAVE", false, QStringLiteral("/sendMessage"),
              {{"Account", QStringLiteral("shop")}, {"Login", QStringLiteral("geheim99")}});
    ASSERT_TRUE(
        GatewayCatalogue::Create(19)->SendSMS(QStringLiteral("0041791111111"), QStringLiteral("\u00e4"), false));
    EXPECT_TRUE(server.requests().last().endsWith(
        "Content-Length: 58\r\n\r\nusername=shop&password=geheim99&to=41791111111&message=%E4"));

    configure("SMSAT", false, QStringLiteral("/"), {{"Account", QStringLiteral("u")}, {"Login", QStringLiteral("p")}});
    ASSERT_TRUE(GatewayCatalogue::Create(1)->SendSMS(QStringLiteral("0041791111111"), QStringLiteral("Hi"), false));
    // Twelve lines, each with its CR LF.
    EXPECT_TRUE(server.requests().last().contains("\r\nContent-Length: 330\r\n\r\n<?xml "));

    configure("VFIRST", false, QStringLiteral("/"), {{"Account", QStringLiteral("u")}, {"Login", QStringLiteral("p")}});
    ASSERT_TRUE(GatewayCatalogue::Create(22)->SendSMS(QStringLiteral("0041791111111"), QStringLiteral("Hi"), false));
    // The document's quotes, brackets and line ends go percent-encoded, its blanks as "+".
    EXPECT_TRUE(server.requests().last().contains(
        "\r\n\r\n%3C%3Fxml+version%3D%221%2E0%22+encoding%3D%22ISO%2D8859%2D1%22%3F%3E%0D%0A%3C%21DOCTYPE+MESSAGE"))
        << server.requests().last().toStdString();
}

namespace {

// The text of each element without children and the value of each attribute ("USER@PASSWORD") of a document that must parse
// without error.
std::map<QString, QString> readDocument(const QByteArray& bytes)
{
    std::map<QString, QString> values;
    QXmlStreamReader reader(bytes);
    QString element;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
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
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString() << "\n" << bytes.toStdString();
    return values;
}

} // namespace

TEST_F(XmlFormDrivers, DocumentsStayWellFormedAndCarryTheValuesUnchanged)
{
    const QString text = QStringLiteral("Er sagte \"<Hallo> & Gr\u00fc\u00dfe\" f\u00fcr 5 \u20ac");
    const QString account = QStringLiteral("sh\"op<&1");
    const QString password = QStringLiteral("pa&ss\"w\u00f6rt");
    const QString sender = QStringLiteral("A&B \"C\"");
    const Values values = {{"Account", account}, {"Login", password}, {"Sender", sender}};
    const QStringList numbers = {QStringLiteral("0041791111111"), QStringLiteral("0041792222222")};

    configure("SMSAT", false, QStringLiteral("/xml_interface/"), values);
    ASSERT_TRUE(GatewayCatalogue::Create(1)->SendManySms(numbers, text, false));
    auto smsat = readDocument(codepage::toAnsi(lastBody()));
    EXPECT_EQ(smsat[QStringLiteral("AccountLogin")], account);
    EXPECT_EQ(smsat[QStringLiteral("AccountPass")], password);
    EXPECT_EQ(codepage::fromAnsi(QByteArray::fromHex(smsat[QStringLiteral("Text")].toLatin1())), text);
    EXPECT_EQ(smsat[QStringLiteral("Recipient")], QStringLiteral("4179111111141792222222"));

    configure("ASPSMS", true, QStringLiteral("/xmlsvr.asp"), values);
    ASSERT_TRUE(GatewayCatalogue::Create(11)->SendManySms(numbers, text, false));
    auto aspsms = readDocument(codepage::toAnsi(lastBody()));
    EXPECT_EQ(aspsms[QStringLiteral("Userkey")], account);
    EXPECT_EQ(aspsms[QStringLiteral("Password")], password);
    EXPECT_EQ(aspsms[QStringLiteral("Originator")], sender);
    EXPECT_EQ(aspsms[QStringLiteral("MessageData")], text);

    // A line break in the text survives the attribute it travels in.
    const QString twoLines = text + QStringLiteral("\r\nBis bald");
    configure("VFIRST", false, QStringLiteral("/psms/servlet/psms.Eservice2"), values);
    ASSERT_TRUE(GatewayCatalogue::Create(22)->SendManySms(numbers, twoLines, false));
    const QByteArray form = codepage::toAnsi(lastBody()).replace('+', ' ');
    auto vfirst = readDocument(QByteArray::fromPercentEncoding(form));
    EXPECT_EQ(vfirst[QStringLiteral("USER@USERNAME")], account);
    EXPECT_EQ(vfirst[QStringLiteral("USER@PASSWORD")], password);
    EXPECT_EQ(vfirst[QStringLiteral("SMS@Text")], twoLines);
    EXPECT_EQ(vfirst[QStringLiteral("ADDRESS@FROM")], sender);
    EXPECT_EQ(vfirst[QStringLiteral("ADDRESS@SEQ")], QStringLiteral("2"));
}

TEST_F(XmlFormDrivers, SkyteIsTheAspsmsDriverUnderItsOwnName)
{
    configure("ASPSMS", true, QStringLiteral("/xmlsvr.asp"),
              {{"Account", QStringLiteral("shop")}, {"Login", QStringLiteral("geheim99")}});
    const auto skyte = GatewayCatalogue::Create(12);
    const auto aspsms = GatewayCatalogue::Create(11);
    EXPECT_EQ(skyte->Name(), QStringLiteral("skyte.ch"));
    EXPECT_EQ(skyte->HomePage(), QStringLiteral("www.skyte.ch"));
    EXPECT_NE(skyte->Name(), aspsms->Name());
    EXPECT_NE(skyte->HomePage(), aspsms->HomePage());
    EXPECT_FALSE(skyte->NeedSetup());
    EXPECT_FALSE(skyte->GetConfirmationEnabled());

    server.setAnswer("HTTP/1.0 200 OK\r\n\r\n<ErrorCode>5</ErrorCode><ErrorDescription>No credit</ErrorDescription>");
    EXPECT_FALSE(skyte->SendManySms(
        {QStringLiteral("0041791111111"), QStringLiteral("0041792222222"), QStringLiteral("0041793333333")},
        QStringLiteral("Hi"), false));
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_EQ(skyte->LastMessage(), QStringLiteral("Server response: \r\nNo credit"));

    server.setAnswer(Accepted);
    EXPECT_TRUE(skyte->SendSMS(QStringLiteral("0041791111111"), QStringLiteral("Hi"), false));
    EXPECT_EQ(skyte->LastMessage(), QStringLiteral("SMS send successfully"));

    // The ASPSMS access data decide: without a port it needs setup and sends nothing.
    configure("ASPSMS", false, QStringLiteral("/xmlsvr.asp"),
              {{"Account", QStringLiteral("shop")}, {"Login", QStringLiteral("geheim99")}});
    const auto unset = GatewayCatalogue::Create(12);
    EXPECT_TRUE(unset->NeedSetup());
    EXPECT_FALSE(unset->SendSMS(QStringLiteral("0041791111111"), QStringLiteral("Hi"), false));
    EXPECT_EQ(unset->LastMessage(), QStringLiteral("Please setup the interface first!"));
    EXPECT_EQ(server.connectionCount(), 2);
}

TEST_F(XmlFormDrivers, MissingRequiredValuesRefuseWithoutConnecting)
{
    struct Case
    {
        qint32 row;
        const char* subkey;
        bool port;
        Values values;
        bool needSetup;
    };
    const Values full = {{"Account", QStringLiteral("shop")}, {"Login", QStringLiteral("geheim99")}};
    const Case cases[] = {
        {1, "SMSAT", false, {{"Login", QStringLiteral("geheim99")}}, true},
        {1, "SMSAT", false, full, false},
        {11, "ASPSMS", false, full, true},
        {11, "ASPSMS", false, full + Values{{"Port", QStringLiteral("0")}}, true},
        {11, "ASPSMS", false, full + Values{{"Port", QStringLiteral("port")}}, true},
        {12, "ASPSMS", true, {{"Account", QStringLiteral("shop")}}, true},
        {15, "SMSITALY", false, full, true},
        {15, "SMSITALY", false, full + Values{{"Sender", QStringLiteral("Shop")}}, false},
        {19, "STANDINGWAVE", false, {{"Account", QStringLiteral("shop")}}, true},
        {19, "STANDINGWAVE", false, full, false},
        {17, "HSLSMS", false, full + Values{{"Port", QStringLiteral("x5061")}}, true},
        {17, "HSLSMS", true, full, false},
        {22, "VFIRST", false, {{"Login", QStringLiteral("geheim99")}}, true},
        {22, "VFIRST", false, full, false},
    };
    for (const Case& c : cases) {
        configure(c.subkey, c.port, QStringLiteral("/send"), c.values);
        const auto driver = GatewayCatalogue::Create(c.row);
        EXPECT_EQ(driver->NeedSetup(), c.needSetup) << c.row << " " << c.values.size();
        if (c.needSetup) {
            EXPECT_FALSE(driver->SendManySms({QStringLiteral("0041791111111")}, QStringLiteral("Hi"), false));
            EXPECT_EQ(driver->LastMessage(), QStringLiteral("Please setup the interface first!"));
        }
    }
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST_F(XmlFormDrivers, SmsItalySendsOneRequestPerNumberAndStopsAtARefusal)
{
    configure("SMSITALY", false, QStringLiteral("/bulk/send.asp"),
              {{"Account", QStringLiteral("shop")},
               {"Login", QStringLiteral("geheim99")},
               {"Sender", QStringLiteral("Shop")}});
    // Read to the length the answer announces, the connection left open.
    server.setCloseAfterAnswer(false);
    server.setAnswers({"HTTP/1.0 200 OK\r\nContent-Length: 6\r\n\r\n+OK 12",
                       "HTTP/1.0 200 OK\r\nContent-Length: 13\r\n\r\n-ERR 5 number", Accepted});
    const auto driver = GatewayCatalogue::Create(15);
    EXPECT_FALSE(driver->SendManySms(
        {QStringLiteral("0041791111111"), QStringLiteral("0041792222222"), QStringLiteral("0041793333333")},
        QStringLiteral("Hi"), false));
    ASSERT_EQ(server.connectionCount(), 2);
    EXPECT_TRUE(server.requests().value(0).contains("&Recipients=1&PhoneNumbers=%2B41791111111&"));
    EXPECT_TRUE(server.requests().value(1).contains("&Recipients=1&PhoneNumbers=%2B41792222222&"));
    EXPECT_EQ(driver->LastMessage(), QStringLiteral("Server response: \r\n-ERR 5 number"));
}

TEST_F(XmlFormDrivers, NoFormOfThePasswordReachesTheLogsOrTheOutcome)
{
    struct Case
    {
        qint32 row;
        const char* subkey;
        bool port;
    };
    const Case cases[] = {{1, "SMSAT", false},     {11, "ASPSMS", true},        {12, "ASPSMS", true},
                          {15, "SMSITALY", false}, {19, "STANDINGWAVE", false}, {17, "HSLSMS", true},
                          {22, "VFIRST", false}};
    const QString password = QStringLiteral("pa&ss\"w0rd");
    // The gateway echoes the password in every form a request of these drivers carries it.
    const QStringList forms = {password, bsHelper::UrlEncode(password), bsHelper::CharRefEncode(password),
                               bsHelper::XmlEscape(password), bsHelper::UrlEncode(bsHelper::XmlEscape(password))};
    server.setAnswer("HTTP/1.0 200 OK\r\n\r\n<html><body><Code>2000</Code><ErrorCode>1</ErrorCode>echo " +
                     codepage::toAnsi(forms.join(QLatin1Char(' '))) + "</body></html>");
    for (const Case& c : cases) {
        configure(c.subkey, c.port, QStringLiteral("/send"),
                  {{"Account", QStringLiteral("shop")}, {"Login", password}, {"Sender", QStringLiteral("Shop")}});
        const auto driver = GatewayCatalogue::Create(c.row);
        ASSERT_TRUE(driver->SendSMS(QStringLiteral("0041791111111"), QStringLiteral("Hi"), false)) << c.row;
        const QString sent = codepage::fromAnsi(server.requests().last());
        EXPECT_TRUE(std::any_of(forms.begin(), forms.end(), [&sent](const QString& form) {
            return sent.contains(form);
        })) << c.row;
        EXPECT_FALSE(driver->LastMessage().contains(QStringLiteral("w0rd"))) << driver->LastMessage().toStdString();
    }
    for (const QString& log : {logs.trace(), logs.appLog()}) {
        EXPECT_FALSE(log.contains(QStringLiteral("w0rd"))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("pa&"))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("pa%26"))) << log.toStdString();
    }
    EXPECT_TRUE(logs.trace().contains(QStringLiteral("echo ***** ***** ***** ***** *****")))
        << logs.trace().toStdString();
}
