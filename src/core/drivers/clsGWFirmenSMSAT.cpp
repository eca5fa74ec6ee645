/*
 * Drives the firmensms.at gateway with one GET request for all recipients at once. Compose keeps
 * only the numbers that pass IsValidNumber and joins them with ";". It sends every key even when
 * empty, and route defaults to 1. Judge treats any answer not starting with "ERROR:" as sent. For
 * an error, it reads the numeric code after the prefix and looks it up in the local table of the
 * provider's German texts.
 */
#include "core/drivers/clsGWFirmenSMSAT.h"

#include "core/services/LeadingNumber.h"
#include "core/transport/Encoders.h"
#include "core/transport/HttpHelpers.h"
#include "core/transport/PhoneNumber.h"

#include <QHash>

namespace {

// The provider's result codes, shown in German whatever the language.
const QHash<qint32, QString>& resultTexts()
{
    // The keys are the codes 1 to 10 that follow "ERROR:". Any other code falls back to the
    // unknown-answer text in Judge.
    static const QHash<qint32, QString> texts{
        {1, QStringLiteral("Keine ID")},
        {2, QStringLiteral("Keine Passwort")},
        {3, QStringLiteral("Keine Nachricht")},
        {4, QStringLiteral("Keine Nummer")},
        {5, QStringLiteral("Kein Absender")},
        {6, QStringLiteral("Kein SMS-Typ")},
        {7, QStringLiteral("Falsches Passwort")},
        {8, QStringLiteral("Kein Business-Account")},
        {9, QStringLiteral("SMS konnte nicht angenommen/verschickt werden")},
        {10, QStringLiteral("Absenderkennung ung\u00fcltig")},
    };
    return texts;
}

} // namespace

clsGWFirmenSMSAT::clsGWFirmenSMSAT(const SettingLookup& values)
    : GatewayDriver(values, {.name = QStringLiteral("firmensms.at"),
                             .homePage = QStringLiteral("www.firmensms.at"),
                             .pathRule = PathRule::Keep,
                             .head = Head::StandardGet,
                             .responseType = Exchange::FirstData,
                             .sendStyle = SendStyle::OneRequest,
                             .settings = {{.name = QStringLiteral("Sender")}, {.name = QStringLiteral("Route")}}})
{}

GatewayDriver::Content clsGWFirmenSMSAT::Compose(const QStringList& numbers, const QString& text) const
{
    // Numbers that fail validation are dropped without a message. If none pass, the request still
    // goes out with an empty "nummer" value.
    QStringList valid;
    for (const QString& number : numbers) {
        if (bsHelper::IsValidNumber(number)) {
            valid.append(FullNumber(number));
        }
    }
    const RequestText route = Value(QStringLiteral("Route"));
    // Every key goes out, empty or not.
    return {.query = "?id=" + AsStored(Account()) + "&pass=" + AsStored(Login()) +
                     "&route=" + (route.isEmpty() ? RequestText("1") : AsStored(route)) +
                     "&text=" + bsHelper::UrlEncode(text) + "&nummer=" + valid.join(QLatin1Char(';')) +
                     "&absender=" + Value(QStringLiteral("Sender")).encoded(bsHelper::UrlEncode) + "&flash=0"};
}

GatewayDriver::Verdict clsGWFirmenSMSAT::Judge(const QString& answer) const
{
    const QString body = bsHelper::ResponseBody(answer);
    // The success message is "SMS Versandt" followed by the raw body.
    if (!body.startsWith(QStringLiteral("ERROR:"))) {
        return {.accepted = true, .message = QStringLiteral("SMS Versandt\r\n") + body};
    }
    // The code stands after "ERROR:" and one more character, normally a blank.
    const qint32 code = bsHelper::LeadingInteger(body.mid(7, 2));
    // The code is read from two characters at offset 7. "ERROR: 7" gives "7", which is 7, and
    // "ERROR: 10" gives "10", which is 10. A code missing from the table yields "Unbekannte
    // Rückmeldung" followed by the raw body, after the server prefix.
    return {.accepted = false,
            .message = QStringLiteral("Meldung des Servers:\r\n") +
                       resultTexts().value(code, QStringLiteral("Unbekannte R\u00fcckmeldung\r\n") + body)};
}
