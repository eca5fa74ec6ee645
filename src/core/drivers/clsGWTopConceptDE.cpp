/*
 * Drives the topconcepts.de gateway with one GET request per recipient. The account and password
 * go in a Basic authorisation header, set by the BasicAuthGet head, rather than in the query.
 * Compose sends only the number with a leading plus, the optional sender and the text. Judge
 * refuses when the body mentions an error.
 */
#include "core/drivers/clsGWTopConceptDE.h"

#include "core/transport/Encoders.h"
#include "core/transport/HttpHelpers.h"

clsGWTopConceptDE::clsGWTopConceptDE(const SettingLookup& values)
    : GatewayDriver(values, {.name = QStringLiteral("topconcepts.de"),
                             .homePage = QStringLiteral("www.topconcepts.de"),
                             .pathRule = PathRule::Strip,
                             .head = Head::BasicAuthGet,
                             .responseType = Exchange::FirstData,
                             .sendStyle = SendStyle::PerRecipient,
                             .settings = {{.name = QStringLiteral("Sender")}}})
{}

GatewayDriver::Content clsGWTopConceptDE::Compose(const QStringList& numbers, const QString& text) const
{
    // Account and password travel in the Authorization header.
    return {.query = RequestText("?nummer=") + PlusNumber(numbers.first()) + OptionalSender("&absender=") +
                     "&text=" + bsHelper::UrlEncode(text)};
}

GatewayDriver::Verdict clsGWTopConceptDE::Judge(const QString& answer) const
{
    const QString body = bsHelper::ResponseBody(answer);
    // The whole body is the message for both outcomes.
    return SentOrRefused(!MentionsError(body), body);
}
