// The fourteen query-string drivers on the wire, created through the catalogue: the exact request of each, the
// judging of their answers, stored values that cannot break a request, and the refusal without access data.

#include "support/DriverWire.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

namespace Row {
// Catalogue rows of the query drivers as DriverWire creates them. Rows 11, 12, 15, 17 and 19 are
// the XML and form drivers of the other wire tests. Row 13 has no entry in QueryProviders, so
// configureAll never touches it and only the encoding test stores its values by hand.
constexpr qint32 FirmenSms = 2;
constexpr qint32 Edis = 3;
constexpr qint32 Massenversand = 4;
constexpr qint32 SerienSms = 5;
constexpr qint32 FitSms = 6;
constexpr qint32 TopConcepts = 7;
constexpr qint32 Wekay = 8;
constexpr qint32 SmsCreator = 9;
constexpr qint32 ECall = 10;
constexpr qint32 Clickatell = 13;
constexpr qint32 SmsHosting = 14;
constexpr qint32 TwentyFourX = 16;
constexpr qint32 TeamMessage = 18;
constexpr qint32 Web2Sms = 20;
constexpr qint32 HttpText = 21;
} // namespace Row

// Each query driver with the URL its provider proposes (on the fake gateway).
struct Provider
{
    // The catalogue row that DriverWire::create and DriverWire::send build the driver from.
    qint32 row;
    // The proposed URL with "{host}" for the fake gateway. A trailing slash here is not always
    // kept in the request: "/sms/sendsms.asp/" goes out as "/sms/sendsms.asp?", while
    // "/senden.php" goes out as "/senden.php/?".
    const char* url;
};
// Fourteen entries, one per query driver. Every loop over this table (configureAll, the status
// test, the line-break test and the setup test) runs once for each of them and never for row 13.
const Provider QueryProviders[] = {
    {Row::FirmenSms, "http://{host}/senden.php"},
    {Row::Edis, "http://{host}/sms/"},
    {Row::Massenversand, "http://{host}/sms/sendsms.asp/"},
    {Row::SerienSms, "http://{host}/cgi-perl/prepaid/private/smsversand.cgi/"},
    {Row::FitSms, "http://{host}/sms/http2sms.jsp"},
    {Row::TopConcepts, "http://{host}/gw/sms.pl"},
    {Row::Wekay, "http://{host}"},
    {Row::SmsCreator, "http://{host}/send.asmx/SendSimpleSMS"},
    {Row::ECall, "http://{host}/ecallurl/ecallurl.asp"},
    {Row::SmsHosting, "http://{host}/invioSmsHttp.do"},
    {Row::TwentyFourX, "http://{host}/sendsms/sendsms.aspx"},
    {Row::TeamMessage, "http://{host}/mbr/sendtmsg.php"},
    {Row::Web2Sms, "http://{host}/123456/send.php"},
    {Row::HttpText, "http://{host}/send-sms.php"},
};

// The national "0041" form. The expected requests show each driver rewriting it its own way:
// "%2B41791234567" (a plus, encoded), "41791234567" (no prefix) or unchanged.
const QString Number = QStringLiteral("0041791234567");
// A bare 200 answer whose body is "OK". The byte-for-byte test compares only the request, so how a
// driver judges this body does not matter there.
const QByteArray Ok = "HTTP/1.0 200 OK\r\n\r\nOK";

// Turns the char literals of the case tables into QString by UTF-8, so the expected requests and
// messages can be written as plain C strings.
QString q(const char* text)
{
    return QString::fromUtf8(text);
}

// Each test gets a fresh DriverWire, so stored values and the fake gateway's counters start empty.
class QueryDrivers : public ::testing::Test
{
protected:
    // The provider's URL, the access data "acc1" and "pw1", no optional value, then the given values.
    void configure(qint32 row, const QList<DriverWire::Value>& values = {})
    {
        // Looks the row up in QueryProviders. A row not in the table gets an empty URL instead of
        // a dereference of the end iterator.
        const auto provider = std::find_if(std::begin(QueryProviders), std::end(QueryProviders),
                                           [row](const Provider& p) { return p.row == row; });
        const QString url = provider == std::end(QueryProviders) ? QString() : q(provider->url);
        // Every name is written on each call, so an optional value from an earlier case cannot
        // reach the next one. The given values are appended after the empty defaults, and the
        // cases rely on them taking effect: a "Route" of "3" yields "route=3".
        wire.store(row, QList<DriverWire::Value>{{"URL", url},
                                                 {"Account", "acc1"},
                                                 {"Login", "pw1"},
                                                 {"Sender", ""},
                                                 {"Team", ""},
                                                 {"Route", ""},
                                                 {"ApplicationID", ""}} +
                            values);
    }
    // Gives every query driver the same extra values. Row 13 is not included because it is not in
    // QueryProviders.
    void configureAll(const QList<DriverWire::Value>& values)
    {
        for (const Provider& provider : QueryProviders) {
            configure(provider.row, values);
        }
    }

    // Holds the stored settings and the fake gateway behind send(). server() exposes the gateway,
    // for example its connection count.
    DriverWire wire;
};

} // namespace

TEST_F(QueryDrivers, SendTheirRequestsByteForByte)
{
    struct Case
    {
        qint32 row;
        QList<DriverWire::Value> values;
        // Several numbers go out in one call. The FirmenSms driver joins them with ";" into a
        // single "nummer" parameter.
        QStringList numbers;
        // Without the head, which is the standard GET's unless given.
        const char* target;
        const char* head;
    };
    // The tail of a GET after its target: the protocol, User-Agent, Accept and Host headers, and
    // the empty line. The TopConcepts case adds Authorization after User-Agent, and the
    // TeamMessage case puts Host first, so those two give their own head.
    const char* standard =
        " HTTP/1.0\r\nUser-Agent: Pelmora/1.x\r\nAccept: text/plain, text/html\r\nHost: {host}\r\n\r\n";
    const QList<DriverWire::Value> sender{{"Sender", "Shop"}};
    // The pairs of cases show how a missing optional value is handled. Edis still sends an empty
    // "snr=", and Wekay keeps a bare "?&". Massenversand, FitSms, SmsHosting, TwentyFourX and
    // Web2Sms drop the parameter entirely. SerienSms always sends "absender=eigen", and the blank
    // in "Hi there" goes out as "+".
    const Case cases[] = {
        {Row::FirmenSms,
         {{"Sender", ""}, {"Route", ""}},
         {Number, QStringLiteral("0041792222222"), QStringLiteral("0041793333333")},
         "GET /senden.php/?id=acc1&pass=pw1&route=1&text=Hi+there&nummer=0041791234567;0041792222222;0041793333333"
         "&absender=&flash=0",
         standard},
        {Row::FirmenSms,
         {{"Sender", "Shop"}, {"Route", "3"}},
         {Number},
         "GET /senden.php/?id=acc1&pass=pw1&route=3&text=Hi+there&nummer=0041791234567&absender=Shop&flash=0",
         standard},
        {Row::Edis, sender, {Number}, "GET /sms/?id=acc1&pw=pw1&dnr=%2B41791234567&snr=Shop&msg=Hi+there", standard},
        {Row::Edis, {}, {Number}, "GET /sms/?id=acc1&pw=pw1&dnr=%2B41791234567&snr=&msg=Hi+there", standard},
        {Row::Massenversand,
         sender,
         {Number},
         "GET /sms/sendsms.asp?receiver=0041791234567&sender=Shop&msg=Hi+there&id=acc1&pw=pw1&msgtype=t",
         standard},
        {Row::Massenversand,
         {},
         {Number},
         "GET /sms/sendsms.asp?receiver=0041791234567&msg=Hi+there&id=acc1&pw=pw1&msgtype=t",
         standard},
        {Row::SerienSms,
         {},
         {Number},
         "GET /cgi-perl/prepaid/private/smsversand.cgi?von=acc1&passwort=pw1&ziel=0041791234567&absender=eigen"
         "&text=Hi+there",
         standard},
        {Row::FitSms,
         sender,
         {Number},
         "GET /sms/http2sms.jsp?username=acc1&password=pw1&type=text&from=Shop&to=0041791234567&content=Hi+there",
         standard},
        {Row::FitSms,
         {},
         {Number},
         "GET /sms/http2sms.jsp?username=acc1&password=pw1&type=text&to=0041791234567&content=Hi+there",
         standard},
        {Row::TopConcepts,
         sender,
         {Number},
         "GET /gw/sms.pl?nummer=%2B41791234567&absender=Shop&text=Hi+there",
         " HTTP/1.0\r\nUser-Agent: Pelmora/1.x\r\nAuthorization: BASIC YWNjMTpwdzE=\r\n"
         "Accept: text/plain, text/html\r\nHost: {host}\r\n\r\n"},
        {Row::Wekay,
         {{"Sender", "Shop"}, {"ApplicationID", "app7"}},
         {Number},
         "GET /?application_id=app7&username=acc1&pass=pw1&deliverto=41791234567&deliverfrom=Shop&message=Hi+there",
         standard},
        {Row::Wekay, {}, {Number}, "GET /?&username=acc1&pass=pw1&deliverto=41791234567&message=Hi+there", standard},
        {Row::SmsCreator,
         {},
         {Number},
         "GET /send.asmx/SendSimpleSMS?User=acc1&Password=pw1&Recipient=%2B41791234567&SMSText=Hi+there",
         standard},
        {Row::ECall,
         {},
         {Number},
         "GET /ecallurl/ecallurl.asp?wci=Interface&Function=SendPage&Adress=0041791234567&Message=Hi+there"
         "&AccountName=acc1&AccountPassword=pw1",
         standard},
        {Row::SmsHosting,
         sender,
         {Number},
         "GET /invioSmsHttp.do?user=acc1&password=pw1&numero=41791234567&mittente=Shop&testo=Hi+there",
         standard},
        {Row::SmsHosting,
         {},
         {Number},
         "GET /invioSmsHttp.do?user=acc1&password=pw1&numero=41791234567&testo=Hi+there",
         standard},
        {Row::TwentyFourX,
         sender,
         {Number},
         "GET /sendsms/sendsms.aspx?User=acc1&Password=pw1&Smsfrom=Shop&Smsto=0041791234567&Smsmsg=Hi+there",
         standard},
        {Row::TwentyFourX,
         {},
         {Number},
         "GET /sendsms/sendsms.aspx?User=acc1&Password=pw1&Smsto=0041791234567&Smsmsg=Hi+there",
         standard},
        {Row::TeamMessage,
         {{"Sender", "Shop"}, {"Team", "Blue Team"}},
         {Number},
         "GET /mbr/sendtmsg.php?tm=acc1&tn=Blue+Team&fm=pw1&tsms=%2B41791234567&fsms=Shop&msg=Hi+there",
         " HTTP/1.0\r\nHost: {host}\r\nUser-Agent: Pelmora/1.x\r\nAccept: text/plain, text/html\r\n\r\n"},
        {Row::Web2Sms,
         sender,
         {Number},
         "GET /123456/send.php?USER=acc1&PASS=pw1&TEXT=Hi+there&AN=0041791234567&VON=Shop",
         standard},
        {Row::Web2Sms,
         {},
         {Number},
         "GET /123456/send.php?USER=acc1&PASS=pw1&TEXT=Hi+there&AN=0041791234567",
         standard},
        {Row::HttpText, {}, {Number}, "GET /send-sms.php?user=acc1&pass=pw1&to=0041791234567&text=Hi+there", standard},
    };
    // Cases for the same row follow each other, and configure rewrites all of that row's values,
    // so the second case of a row does not see the first case's sender or route.
    for (const Case& c : cases) {
        configure(c.row, c.values);
        const DriverWire::Exchange sent = wire.send(c.row, c.numbers, QStringLiteral("Hi there"), Ok);
        // Exactly one request per send, even for the three numbers of the first case. With ASSERT
        // the loop stops before value(0) is compared on an empty list.
        ASSERT_EQ(sent.requests.size(), 1) << c.target;
        // The target and head are joined into one expected request and compared as bytes through
        // wire.bytes. The target is streamed so a failure names its case.
        EXPECT_EQ(sent.requests.value(0), wire.bytes(q(c.target) + q(c.head))) << c.target;
    }
}

TEST_F(QueryDrivers, JudgeTheirAnswers)
{
    struct Case
    {
        qint32 row;
        // The body of a "200" answer.
        const char* body;
        // Compared with Exchange::sent, the driver's verdict on the answer.
        bool accepted;
        // The driver's LastMessage after judging, including the exact line breaks it puts in.
        const char* lastMessage;
    };
    // Edge cases judged by the body: Edis accepts "<p>error</p>" with an empty text, and
    // TeamMessage refuses "+1 :OK" without its HTML. FirmenSms accepts " ERROR: 7" because of the
    // leading blank, and ECall turns each tab into four blanks. TwentyFourX accepts an empty body,
    // and SmsCreator gives no text for a lower-case "error:".
    const Case cases[] = {
        {Row::Edis, "<html><h1>OK</h1><p>x</p><h2>ID 5</h2></html>", true, "Server response: \r\nOK\r\nID 5"},
        {Row::Edis, "<h1>ERROR</h1>", false, "Server response: \r\nERROR"},
        {Row::Edis, "<p>error</p>", true, "Server response: \r\n"},
        {Row::Massenversand, "OK 123", true, "Server response: \r\nOK 123"},
        {Row::Massenversand, "Error: no credit", false, "Server response: \r\nError: no credit"},
        {Row::FitSms, "<result>OK</result>", true, "SMS send successfully"},
        {Row::FitSms, "<result>ERROR</result>\r\n  <error>Invalid number</error>\r\n</x>", false,
         "Server response: \r\nInvalid number"},
        {Row::FitSms, "<result>ERROR</result>\n<error>No credit</error>\n", false, "Server response: \r\nNo credit"},
        {Row::FitSms, "<result>ERROR</result>", false, "Server response: \r\n"},
        {Row::TopConcepts, "OK", true, "SMS send successfully"},
        {Row::TopConcepts, "Fehler: error 12", false, "Server response: \r\nFehler: error 12"},
        {Row::Wekay, "<html><body>sent</body></html>", true, "SMS send successfully"},
        {Row::Wekay, "<html><body>ERROR<br>bad login</body></html>", false, "Server response: \r\nERROR\r\nbad login"},
        {Row::SmsCreator, "ERROR:invalid number<br>", false, "Server response: \r\ninvalid number"},
        {Row::SmsCreator, "error: lower case", false, "Server response: \r\n"},
        {Row::SmsCreator, "<string>OK</string>", true, "SMS send successfully"},
        {Row::TeamMessage, "<html><body>+1 :OK</body></html>", true, "SMS send successfully"},
        {Row::TeamMessage, "<html><body>-1 :FAILED</body></html>", false, "Server response: \r\n-1 :FAILED"},
        {Row::TeamMessage, "+1 :OK", false, "Server response: \r\n"},
        {Row::Web2Sms, "OK", true, "SMS send successfully"},
        {Row::Web2Sms, "ERROR 3", false, "Server response: \r\nERROR 3"},
        {Row::HttpText, "Message sent", true, "Server response: \r\nMessage sent"},
        {Row::HttpText, "Message NOT sent", false, "Server response: \r\nMessage NOT sent"},
        {Row::FirmenSms, "ERROR: 7", false, "Meldung des Servers:\r\nFalsches Passwort"},
        {Row::FirmenSms, "ERROR: 10", false, "Meldung des Servers:\r\nAbsenderkennung ung\u00fcltig"},
        {Row::FirmenSms, "ERROR: 42", false, "Meldung des Servers:\r\nUnbekannte R\u00fcckmeldung\r\nERROR: 42"},
        {Row::FirmenSms, "OK 1234", true, "SMS Versandt\r\nOK 1234"},
        {Row::FirmenSms, " ERROR: 7", true, "SMS Versandt\r\n ERROR: 7"},
        {Row::SerienSms, "200", true, "Server response: \r\nSMS versandt"},
        {Row::SerienSms, "504", false, "Server response: \r\nGuthaben nicht ausreichend"},
        {Row::SerienSms, "", false, "Server response: \r\nUnbekannt R\u00fcckmeldung: "},
        {Row::SerienSms, "999 x", false, "Server response: \r\nUnbekannt R\u00fcckmeldung: 999 x"},
        {Row::ECall, "ResultPage\tResultCode:0\tResultText:OK", true, "SMS send successfully"},
        {Row::ECall, "ResultPage\tResultCode:12\tResultText:Bad number", false, "Server response: \r\nBad number"},
        {Row::ECall, "Error\tx", false, "Unknown or unexpected answer received form server\r\nError    x"},
        // Open answers: whether the message went out cannot be told.
        {Row::ECall, "ResultPage\tResultCode:0", false,
         "Unknown or unexpected answer received form server\r\nResultPage    ResultCode:0"},
        {Row::ECall, "ResultPage\tResultCode 0\tResultText:OK", false,
         "Unknown or unexpected answer received form server\r\nResultPage    ResultCode 0    ResultText:OK"},
        {Row::ECall, "ResultPage\tResultCode:3\tno text", false,
         "Unknown or unexpected answer received form server\r\nResultPage    ResultCode:3    no text"},
        {Row::ECall, "", false, "Unknown or unexpected answer received form server\r\n"},
        {Row::SmsHosting, "<CODICE>0</CODICE><DESCRIZIONE>ok</DESCRIZIONE>", true, "Server response: \r\nok"},
        {Row::SmsHosting, "<CODICE>E12</CODICE><DESCRIZIONE>Credito insufficiente</DESCRIZIONE>", false,
         "Server response: \r\nCredito insufficiente"},
        {Row::SmsHosting, "<DESCRIZIONE>x</DESCRIZIONE>", true, "Server response: \r\nx"},
        {Row::SmsHosting, "<CODICE>100</CODICE>", true, "Server response: \r\n"},
        {Row::TwentyFourX, "", true, "SMS send successfully"},
        {Row::TwentyFourX, "0 OK", true, "SMS send successfully"},
        {Row::TwentyFourX, "9", false, "Server response: insufficient credits\r\n9"},
        {Row::TwentyFourX, "7 other", false, "Server response: \r\n7 other"},
        {Row::TwentyFourX, "-3", false, "Server response: \r\n-3"},
    };
    // TeamMessage refuses without both Sender and Team (see the setup test), so both are stored
    // before any of its answers can be judged.
    configureAll({{"Sender", "Shop"}, {"Team", "Blue"}});
    for (const Case& c : cases) {
        // Each body is wrapped in the same 200 status line, so only the body decides each verdict.
        const DriverWire::Exchange sent =
            wire.send(c.row, {Number}, QStringLiteral("Hi"), QByteArray("HTTP/1.0 200 OK\r\n\r\n") + c.body);
        EXPECT_EQ(sent.sent, c.accepted) << c.row << ": " << c.body;
        EXPECT_EQ(sent.lastMessage, q(c.lastMessage)) << c.row << ": " << c.body;
    }
}

// The body "OK" would count as an acceptance for several drivers. Every driver still refuses,
// which shows the status line is judged before the body, and the message carries the status code
// and its reason phrase.
TEST_F(QueryDrivers, RefuseOtherStatusesWithTheStatusText)
{
    configureAll({{"Sender", "Shop"}, {"Team", "Blue"}});
    for (const Provider& provider : QueryProviders) {
        const DriverWire::Exchange sent =
            wire.send(provider.row, {Number}, QStringLiteral("Hi"), "HTTP/1.0 500 Internal Error\r\n\r\nOK");
        EXPECT_FALSE(sent.sent) << provider.row;
        EXPECT_EQ(sent.lastMessage, QStringLiteral("Server response: 500 Internal Error")) << provider.row;
    }
}

TEST_F(QueryDrivers, StoredValuesThatCouldBreakTheRequestGoOutEncoded)
{
    struct Case
    {
        // The row whose single request is searched for the expected pieces.
        qint32 row;
        // How the password "pw1&x", the sender "Shop 1" and, where read, the route or application id go out.
        QStringList expected;
    };
    // Each piece is framed by the characters around it ("&", "?" or " HTTP/1.0"), so an unencoded
    // value, or one cut short, cannot match by accident. "&" becomes "%26" and a blank becomes
    // "+". TopConcepts carries the password in its Basic Authorization header instead of the query
    // string.
    const Case cases[] = {
        {Row::FirmenSms, {QStringLiteral("&pass=pw1%26x&route=r%262&"), QStringLiteral("&absender=Shop+1&")}},
        {Row::Edis, {QStringLiteral("?id=acc1&pw=pw1%26x&"), QStringLiteral("&snr=Shop+1&")}},
        {Row::Massenversand, {QStringLiteral("&id=acc1&pw=pw1%26x&"), QStringLiteral("&sender=Shop+1&")}},
        {Row::SerienSms, {QStringLiteral("?von=acc1&passwort=pw1%26x&")}},
        {Row::FitSms, {QStringLiteral("?username=acc1&password=pw1%26x&"), QStringLiteral("&from=Shop+1&")}},
        {Row::TopConcepts,
         {QStringLiteral("\r\nAuthorization: BASIC YWNjMTpwdzEmeA==\r\n"), QStringLiteral("&absender=Shop+1&")}},
        {Row::Wekay,
         {QStringLiteral("?application_id=a%261&username=acc1&pass=pw1%26x&"), QStringLiteral("&deliverfrom=Shop+1&")}},
        {Row::SmsCreator, {QStringLiteral("?User=acc1&Password=pw1%26x&")}},
        {Row::ECall, {QStringLiteral("&AccountName=acc1&AccountPassword=pw1%26x HTTP/1.0")}},
        {Row::SmsHosting, {QStringLiteral("?user=acc1&password=pw1%26x&"), QStringLiteral("&mittente=Shop+1&")}},
        {Row::TwentyFourX, {QStringLiteral("?User=acc1&Password=pw1%26x&"), QStringLiteral("&Smsfrom=Shop+1&")}},
        {Row::TeamMessage, {QStringLiteral("?tm=acc1&tn=Blue&fm=pw1%26x&"), QStringLiteral("&fsms=Shop+1&")}},
        {Row::Web2Sms, {QStringLiteral("?USER=acc1&PASS=pw1%26x&"), QStringLiteral("&VON=Shop+1 HTTP/1.0")}},
        {Row::HttpText, {QStringLiteral("?user=acc1&pass=pw1%26x&")}},
        {Row::Clickatell,
         {QStringLiteral("?api_id=api1&user=acc1&password=pw1%26x&"), QStringLiteral("&from=Shop+1 HTTP/1.0")}},
    };
    // Stores the same value for every query driver. Each driver uses only the names it reads, such
    // as "Route" for FirmenSms and "ApplicationID" for Wekay.
    configureAll(
        {{"Login", "pw1&x"}, {"Sender", "Shop 1"}, {"Team", "Blue"}, {"Route", "r&2"}, {"ApplicationID", "a&1"}});
    // Row 13 is stored on its own because configureAll skips it. Its "API" value appears as
    // "api_id=api1".
    wire.store(Row::Clickatell, {{"URL", "http://{host}/http/sendmsg"},
                                 {"Account", "acc1"},
                                 {"Login", "pw1&x"},
                                 {"Sender", "Shop 1"},
                                 {"API", "api1"}});
    for (const Case& c : cases) {
        const DriverWire::Exchange sent = wire.send(c.row, {Number}, QStringLiteral("Hi"), Ok);
        ASSERT_EQ(sent.requests.size(), 1) << c.row;
        const QByteArray request = sent.requests.value(0);
        for (const QString& part : c.expected) {
            // The expected pieces are plain ASCII, so toLatin1 gives the same bytes the request
            // holds.
            EXPECT_TRUE(request.contains(part.toLatin1())) << c.row << ": " << request.toStdString();
        }
        // Neither raw value may appear anywhere in the request, not only in the parameter the
        // expected pieces check.
        EXPECT_FALSE(request.contains("pw1&x")) << c.row;
        EXPECT_FALSE(request.contains("Shop 1")) << c.row;
    }
}

TEST_F(QueryDrivers, ALineBreakInAStoredValueCannotAddAHeader)
{
    // The values end their lines with CR LF, a lone LF and a lone CR, and the message text adds a
    // fifth CR LF. This covers every line end a header parser might accept.
    configureAll({{"Account", "acc1\r\nX-Injected: 1"},
                  {"Login", "pw1\nX-Injected: 2"},
                  {"Sender", "Shop\r\nX-Injected: 3"},
                  {"Team", "Blue\rX-Injected: 4"}});
    for (const Provider& provider : QueryProviders) {
        const DriverWire::Exchange sent = wire.send(provider.row, {Number}, QStringLiteral("Hi\r\nX-Injected: 5"), Ok);
        ASSERT_EQ(sent.requests.size(), 1) << provider.row;
        const QByteArray request = sent.requests.value(0);
        // Both line-end characters are checked before the header name, so a lone CR or a lone LF
        // cannot start a new header either.
        EXPECT_FALSE(request.contains("\nX-Injected")) << provider.row << ": " << request.toStdString();
        EXPECT_FALSE(request.contains("\rX-Injected")) << provider.row << ": " << request.toStdString();
        // The request line, three or (with Basic authorisation) four header lines, the empty line.
        EXPECT_EQ(request.count("\r\n"), provider.row == Row::TopConcepts ? 6 : 5)
            << provider.row << ": " << request.toStdString();
    }
}

TEST_F(QueryDrivers, MissingAccessDataRefusesWithoutConnecting)
{
    struct Case
    {
        qint32 row;
        const char* value;
    };
    // Three required values for each of the fourteen drivers, forty-two cases, plus TeamMessage's
    // two extra ones for forty-four in all.
    QList<Case> cases;
    for (const Provider& provider : QueryProviders) {
        for (const char* value : {"URL", "Account", "Login"}) {
            cases.append({provider.row, value});
        }
    }
    cases.append({Row::TeamMessage, "Sender"});
    cases.append({Row::TeamMessage, "Team"});

    // Starts from a complete setup, so in each case only the one emptied value is missing.
    configureAll({{"Sender", "Shop"}, {"Team", "Blue"}});
    for (const Case& c : cases) {
        // The value written back after the case. The URL needs a real gateway address through
        // expand, while for the other values any non-empty text will do.
        const QString stored = QLatin1String(c.value) == QLatin1String("URL")
                                   ? wire.expand(QStringLiteral("http://{host}/x"))
                                   : QStringLiteral("x");
        // Only the named value is emptied; the driver's other stored values stay as they are.
        wire.store(c.row, {{c.value, ""}});
        const DriverWire::Exchange refused = wire.send(c.row, {Number}, QStringLiteral("Hi"), Ok);
        EXPECT_TRUE(refused.needSetup) << c.row << " " << c.value;
        EXPECT_FALSE(refused.sent) << c.row << " " << c.value;
        EXPECT_EQ(refused.lastMessage, QStringLiteral("Please setup the interface first!")) << c.row << " " << c.value;
        // No request reached the fake gateway, which would have been recorded even if the answer
        // did not matter.
        EXPECT_TRUE(refused.requests.isEmpty()) << c.row << " " << c.value;
        // Restores the value so the next case for the same row lacks only its own value.
        wire.store(c.row, {{c.value, stored}});
    }
    // Across all forty-four refusals no connection was opened at all, not merely no full request
    // sent.
    EXPECT_EQ(wire.server().connectionCount(), 0);

    // Only the values above are needed: every driver sends without any optional one.
    configureAll({});
    for (const Provider& provider : QueryProviders) {
        // Skipped because TeamMessage also needs Sender and Team, as its two extra cases show.
        if (provider.row != Row::TeamMessage) {
            // A driver made directly from the catalogue reads the stored values itself; NeedSetup
            // is asked without any send.
            EXPECT_FALSE(DriverWire::create(provider.row)->NeedSetup()) << provider.row;
        }
    }
}

TEST_F(QueryDrivers, FirmenSmsSendsOneRequestForTheValidNumbersOnly)
{
    // Only the defaults: no sender and no route, so the request carries "absender=" empty.
    configure(Row::FirmenSms);
    const DriverWire::Exchange sent =
        wire.send(Row::FirmenSms, {Number, QString(), QStringLiteral("0041792222222")}, QStringLiteral("Hi"), Ok);
    ASSERT_EQ(sent.requests.size(), 1);
    EXPECT_TRUE(sent.requests.value(0).contains("&nummer=0041791234567;0041792222222&absender="))
        << sent.requests.value(0).toStdString();
    EXPECT_TRUE(sent.sent);
}
