/*
 * Sends one GET per recipient with the API id, account, login, number and URL-encoded text in the
 * query, and reads the answer body for an error marker.
 */
#include "core/drivers/clsGWClickatellCom.h"

#include "core/transport/Encoders.h"
#include "core/transport/HttpHelpers.h"

clsGWClickatellCom::clsGWClickatellCom(const SettingLookup& values)
    : GatewayDriver(values, {.name = QStringLiteral("clickatell.com"),
                             .homePage = QStringLiteral("www.clickatell.com"),
                             .pathRule = PathRule::Strip,
                             .head = Head::StandardGet,
                             .responseType = Exchange::FirstData,
                             .sendStyle = SendStyle::PerRecipient,
                             .settings = {{.name = QStringLiteral("Sender")},
                                          {.name = QStringLiteral("API"), .required = true, .secret = true}}})
{}

GatewayDriver::Content clsGWClickatellCom::Compose(const QStringList& numbers, const QString& text) const
{
    // Only the first number is used, so the list must hold at least one; the stored access values
    // go in through AsStored, while the message text is URL-encoded here.
    return {.query = "?api_id=" + AsStored(Value(QStringLiteral("API"))) + "&user=" + AsStored(Account()) +
                     "&password=" + AsStored(Login()) + "&to=" + ShortNumber(numbers.first()) +
                     "&text=" + bsHelper::UrlEncode(text) + OptionalSender("&from=")};
}

GatewayDriver::Verdict clsGWClickatellCom::Judge(const QString& answer) const
{
    const QString body = bsHelper::ResponseBody(answer);
    // Any "ERR: " anywhere in the body, with its letter case and the space, refuses; an answer
    // such as "ERR: 001, Authentication failed" is a refusal, any other body an acceptance, and
    // the body is the message in both cases.
    return {.accepted = !body.contains(QStringLiteral("ERR: ")), .message = ServerResponseWith(body)};
}
