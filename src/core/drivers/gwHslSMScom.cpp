/*
 * Drives the hslsms.com gateway by posting one body for all recipients. The body is in form style
 * but goes under the XML post head, and hasPort sends it to a configured port. Compose URL-encodes
 * each number in full form and joins them with commas, and it encodes the text as character
 * references. Judge refuses when the HTML body text holds "FAIL".
 */
#include "core/drivers/gwHslSMScom.h"

#include "core/transport/Encoders.h"
#include "core/transport/HttpHelpers.h"

gwHslSMScom::gwHslSMScom(const SettingLookup& values)
    : GatewayDriver(values, {.name = QStringLiteral("hslsms.com"),
                             .homePage = QStringLiteral("www.hslsms.com"),
                             .pathRule = PathRule::Strip,
                             .head = Head::XmlPost,
                             .responseType = Exchange::FirstData,
                             .sendStyle = SendStyle::OneRequest,
                             .hasPort = true,
                             .settings = {{.name = QStringLiteral("Sender")}}})
{}

GatewayDriver::Content gwHslSMScom::Compose(const QStringList& numbers, const QString& text) const
{
    QStringList destinations;
    for (const QString& number : numbers) {
        // Each number is URL-encoded on its own, before joining, so the separating commas stay
        // literal.
        destinations.append(bsHelper::UrlEncode(FullNumber(number)));
    }
    return {.body = "clientid=" + AsStored(Account()) + "&password=" + AsStored(Login()) + OptionalSender("&srcaddr=") +
                    "&text=" + bsHelper::CharRefEncode(text) + "&destaddr=" + destinations.join(QLatin1Char(','))};
}

GatewayDriver::Verdict gwHslSMScom::Judge(const QString& answer) const
{
    // Judge reads the HTML body of the whole answer, not the extracted response body. "FAIL" is
    // matched case-sensitively.
    const QString bodyText = bsHelper::HtmlBodyText(answer);
    return {.accepted = !bodyText.contains(QStringLiteral("FAIL")), .message = ServerResponse() + bodyText};
}
