/*
 * Drives the sms.at gateway by posting one XML document that names every recipient. The
 * constructor sets the XML post head, reads the answer as its first data, keeps the path and
 * declares no extra settings. Compose builds the document line by line through
 * RequestFraming::Line, with the text hex-encoded by HexText. Judge finds the first "<Code>"
 * element in the raw answer and looks its four digits up in the local code table. That table
 * decides both acceptance and the German message.
 */
#include "core/drivers/clsGWSMSAT.h"

#include "core/drivers/RequestFraming.h"
#include "core/platform/codepage.h"
#include "core/services/LeadingNumber.h"
#include "core/transport/Encoders.h"

#include <QHash>

namespace {

using RequestFraming::Line;

// This is a table entry. The accepted flag defaults to false, so an error row only needs its text,
// and a code that is not in the table is refused.
struct CodeText
{
    QString text;
    bool accepted = false;
};

// The provider's result codes; its texts are shown in German whatever the language.
const QHash<qint32, CodeText>& codeTable()
{
    // Only 2000 and 2001 mark the SMS as accepted. Every 4xxx code and 5000 is a refusal.
    static const QHash<qint32, CodeText> table = {
        {2000, {QStringLiteral("SMS angenommen und versandt"), true}},
        {2001, {QStringLiteral("SMS angenommen und in Warteschlange gestellt"), true}},
        {4000, {QStringLiteral("Fehler: XML ist ung\u00fcltig")}},
        {4001, {QStringLiteral("Fehler: Benutzerdaten ung\u00fcltig")}},
        {4002, {QStringLiteral("Fehler: Empf\u00e4nger ung\u00fcltig")}},
        {4003, {QStringLiteral("Fehler: Absender ung\u00fcltig")}},
        {4004, {QStringLiteral("Fehler: Ung\u00fcltige Nachrichtenart")}},
        {4005, {QStringLiteral("Fehler: Ung\u00fcltiges Alphabet")}},
        {4006, {QStringLiteral("Fehler: Ung\u00fcltige Klasse")}},
        {4007, {QStringLiteral("Fehler: Ung\u00fcltiger Datenbereich")}},
        {4008, {QStringLiteral("Fehler: Ung\u00fcltige Nachrichten-ID")}},
        {4009, {QStringLiteral("Fehler: Ung\u00fcltiger Text")}},
        {4010, {QStringLiteral("Fehler: Ung\u00fcltiges Segement 'Auto-Text'")}},
        {4011, {QStringLiteral("Fehler: Ung\u00fcltiger 'COD'")}},
        {4012, {QStringLiteral("Fehler: Throtteling Error")}},
        {4013, {QStringLiteral("Fehler: Message Limit Exceeded")}},
        {5000, {QStringLiteral("Fehler: Interner Fehler des Servers")}},
    };
    return table;
}

} // namespace

clsGWSMSAT::clsGWSMSAT(const SettingLookup& values)
    : GatewayDriver(values, {.name = QStringLiteral("sms.at"),
                             .homePage = QStringLiteral("www.sms.at"),
                             .pathRule = PathRule::Keep,
                             .head = Head::XmlPost,
                             .responseType = Exchange::FirstData,
                             .sendStyle = SendStyle::OneRequest})
{}

QString clsGWSMSAT::HexText(const QString& text)
{
    // toHex yields lower-case digits, and toUpper turns them into the upper-case form the document
    // carries.
    return QString::fromLatin1(codepage::toAnsi(text).toHex().toUpper());
}

GatewayDriver::Content clsGWSMSAT::Compose(const QStringList& numbers, const QString& text) const
{
    // An account containing "@" is declared as an e-mail login, and any other account as a user
    // name. The chosen value goes into the Type attribute with its quotes.
    const char* loginType = Account().contains(QLatin1Char('@')) ? R"("email")" : R"("user")";
    // The declared ISO-8859-1 encoding matches the code page bytes that HexText produces for the
    // text.
    RequestText document = Line(R"(<?xml version="1.0" encoding="ISO-8859-1"?>)") + Line("<Request>");
    document +=
        Line(RequestText("<AccountLogin Type=") + loginType + ">" + bsHelper::XmlEscape(Account()) + "</AccountLogin>");
    document += Line("<AccountPass>" + Login().encoded(bsHelper::XmlEscape) + "</AccountPass>");
    document += Line(R"(<Message Type="MTSMS" Id="1">)") + Line("<Recipients>");
    // Recipient Ids count from 1, so three numbers get the Ids 1, 2 and 3. Each number is written
    // in its short form.
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        document += Line(RequestText(R"(<Recipient Type="International" Id=")") + QString::number(i + 1) + R"(">)" +
                         ShortNumber(numbers.at(i)) + "</Recipient>");
    }
    document += Line("</Recipients>");
    // The AutoSegment attribute is "none", and the text is the hex string, not escaped characters.
    document += Line(RequestText(R"(<Text AutoSegment="none">)") + HexText(text) + "</Text>");
    document += Line("<Cod>0</Cod>") + Line("</Message>") + Line("</Request>");
    // The document goes out as the request body, and the query stays empty.
    return {.body = document};
}

GatewayDriver::Verdict clsGWSMSAT::Judge(const QString& answer) const
{
    const QString marker = QStringLiteral("<Code>");
    // The search runs over the whole raw answer rather than the extracted body. An answer without
    // "<Code>" is refused as unexpected.
    const qsizetype at = answer.indexOf(marker);
    if (at < 0) {
        return {.accepted = false, .message = UnexpectedAnswer()};
    }
    // For "<Code>2001</Code>", the four characters after the marker are "2001", which is 2001:
    // accepted and "queued".
    const qint32 code = bsHelper::LeadingInteger(answer.mid(at + marker.size(), 4));
    const auto known = codeTable().constFind(code);
    // An unknown code such as 4100 becomes "4100: Unbekannte Rückmeldung", and the answer is
    // refused because the entry's flag defaults to false.
    const CodeText result = known != codeTable().constEnd()
                                ? *known
                                : CodeText{QString::number(code) + QStringLiteral(": Unbekannte R\u00fcckmeldung")};
    return {.accepted = result.accepted, .message = QStringLiteral("R\u00fcckmeldung des Servers\r\n") + result.text};
}
