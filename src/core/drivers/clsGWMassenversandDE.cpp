/*
 * Drives the massenversand.de gateway with one GET request per recipient. The answer is read by
 * its content length, and there is one Sender setting. Compose puts the receiver first and the
 * credentials last, with the message type fixed to "t". Judge refuses when the body mentions an
 * error.
 */
#include "core/drivers/clsGWMassenversandDE.h"

#include "core/transport/Encoders.h"
#include "core/transport/HttpHelpers.h"

clsGWMassenversandDE::clsGWMassenversandDE(const SettingLookup& values)
    : GatewayDriver(values, {.name = QStringLiteral("massenversand.de"),
                             .homePage = QStringLiteral("www.massenversand.de"),
                             .pathRule = PathRule::Strip,
                             .head = Head::StandardGet,
                             .responseType = Exchange::ContentLength,
                             .sendStyle = SendStyle::PerRecipient,
                             .settings = {{.name = QStringLiteral("Sender")}}})
{}

GatewayDriver::Content clsGWMassenversandDE::Compose(const QStringList& numbers, const QString& text) const
{
    // Only the first number is used, so the list must hold at least one entry.
    return {.query = RequestText("?receiver=") + FullNumber(numbers.first()) + OptionalSender("&sender=") +
                     "&msg=" + bsHelper::UrlEncode(text) + "&id=" + AsStored(Account()) + "&pw=" + AsStored(Login()) +
                     "&msgtype=t"};
}

GatewayDriver::Verdict clsGWMassenversandDE::Judge(const QString& answer) const
{
    const QString body = bsHelper::ResponseBody(answer);
    // The message is the whole body, whether the answer is accepted or refused.
    return {.accepted = !MentionsError(body), .message = ServerResponseWith(body)};
}
