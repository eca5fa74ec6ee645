/*
 * Drives the seriensms.de gateway with one GET request per recipient. The path is stripped, the
 * answer is read as its first data, and there are no extra settings. Compose fixes "absender" to
 * "eigen". Judge reads the number at the start of the body, accepts only code 200, and explains
 * the code from the local German table.
 */
#include "core/drivers/clsGWSerienSMSDE.h"

#include "core/services/LeadingNumber.h"
#include "core/transport/Encoders.h"
#include "core/transport/HttpHelpers.h"

#include <QHash>

namespace {

// The Sent constant serves both as the table key for the success text and as the only accepting
// code in Judge.
constexpr qint32 Sent = 200;

// The provider's result codes, shown in German whatever the language.
const QHash<qint32, QString>& resultTexts()
{
    // Code 555 has an English text but is still a refusal, like every code except 200.
    static const QHash<qint32, QString> texts{
        {Sent, QStringLiteral("SMS versandt")},
        {501, QStringLiteral("Benutzer unbekannt")},
        {502, QStringLiteral("Passwort falsch")},
        {503, QStringLiteral("Ung\u00fcltige Zielrufnummer")},
        {504, QStringLiteral("Guthaben nicht ausreichend")},
        {505, QStringLiteral("SMS-Versand fehlgeschlagen")},
        {506, QStringLiteral("Falsche Art der Absenderkennung")},
        {555, QStringLiteral("unspecified")},
    };
    return texts;
}

} // namespace

clsGWSerienSMSDE::clsGWSerienSMSDE(const SettingLookup& values)
    : GatewayDriver(values, {.name = QStringLiteral("seriensms.de"),
                             .homePage = QStringLiteral("www.seriensms.de"),
                             .pathRule = PathRule::Strip,
                             .head = Head::StandardGet,
                             .responseType = Exchange::FirstData,
                             .sendStyle = SendStyle::PerRecipient,
                             .settings = {}})
{}

GatewayDriver::Content clsGWSerienSMSDE::Compose(const QStringList& numbers, const QString& text) const
{
    return {.query = "?von=" + AsStored(Account()) + "&passwort=" + AsStored(Login()) +
                     "&ziel=" + FullNumber(numbers.first()) + "&absender=eigen" + "&text=" + bsHelper::UrlEncode(text)};
}

GatewayDriver::Verdict clsGWSerienSMSDE::Judge(const QString& answer) const
{
    const QString body = bsHelper::ResponseBody(answer);
    // For a body of "200 OK", the code is 200: the answer is accepted with "SMS versandt". A body
    // of "503" is refused with "Ungültige Zielrufnummer".
    const qint32 code = bsHelper::LeadingInteger(body);
    // Codes that are not in the table show "Unbekannt Rückmeldung: " followed by the raw body.
    return {.accepted = code == Sent,
            .message =
                ServerResponseWith(resultTexts().value(code, QStringLiteral("Unbekannt R\u00fcckmeldung: ") + body))};
}
