/*
 * Drives the standingwave.co.uk gateway by posting one form body for all recipients. The short
 * numbers are joined with commas. Judge never refuses an answer and only reports the body.
 */
#include "core/drivers/gwStandingWaveCoUk.h"

#include "core/transport/Encoders.h"
#include "core/transport/HttpHelpers.h"

gwStandingWaveCoUk::gwStandingWaveCoUk(const SettingLookup& values)
    : GatewayDriver(values, {.name = QStringLiteral("standingwave.co.uk"),
                             .homePage = QStringLiteral("www.standingwave.co.uk"),
                             .pathRule = PathRule::Strip,
                             .head = Head::FormPost,
                             .responseType = Exchange::FirstData,
                             .sendStyle = SendStyle::OneRequest,
                             .settings = {{.name = QStringLiteral("Sender")}}})
{}

GatewayDriver::Content gwStandingWaveCoUk::Compose(const QStringList& numbers, const QString& text) const
{
    QStringList shortNumbers;
    for (const QString& number : numbers) {
        // The numbers are not URL-encoded before joining, so the short forms go into the body as
        // they are.
        shortNumbers.append(ShortNumber(number));
    }
    return {.body = "username=" + AsStored(Account()) + "&password=" + AsStored(Login()) +
                    "&to=" + shortNumbers.join(QLatin1Char(',')) + OptionalSender("&from=") +
                    "&message=" + bsHelper::UrlEncode(text)};
}

GatewayDriver::Verdict gwStandingWaveCoUk::Judge(const QString& answer) const
{
    // Every answer counts as accepted, including an error page. The body only reaches the user as
    // the message.
    return {.accepted = true, .message = ServerResponse() + bsHelper::ResponseBody(answer)};
}
