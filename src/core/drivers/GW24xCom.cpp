/*
 * Drives the 24X gateway: each recipient gets one GET whose query carries account, password, the
 * sender when set, the full number and the URL-encoded text. The answer body's leading number
 * decides the verdict, 0 meaning sent and any other number a refusal.
 */
#include "core/drivers/GW24xCom.h"

#include "core/services/LeadingNumber.h"
#include "core/transport/Encoders.h"
#include "core/transport/HttpHelpers.h"

#include <QMap>

namespace {

// The provider's error numbers that come with a description.
const QMap<double, QString>& descriptions()
{
    // A number not listed here gives an empty description through value(), so the message is then
    // message 35, CR LF and the body.
    static const QMap<double, QString> texts{
        {1, QStringLiteral("Username or password incorrect")},
        {2, QStringLiteral("smsTo missing")},
        {3, QStringLiteral("smsFrom missing")},
        {4, QStringLiteral("smsMsg missing")},
        {9, QStringLiteral("insufficient credits")},
    };
    return texts;
}

} // namespace

GW24xCom::GW24xCom(const SettingLookup& values)
    : GatewayDriver(values, {.name = QStringLiteral("24x.com"),
                             .homePage = QStringLiteral("www.24x.com"),
                             .pathRule = PathRule::Strip,
                             .head = Head::StandardGet,
                             .responseType = Exchange::FirstData,
                             .sendStyle = SendStyle::PerRecipient,
                             .settings = {{.name = QStringLiteral("Sender")}}})
{}

GatewayDriver::Content GW24xCom::Compose(const QStringList& numbers, const QString& text) const
{
    // Per-recipient sending passes one number, so only the first is read.
    return {.query = "?User=" + AsStored(Account()) + "&Password=" + AsStored(Login()) + OptionalSender("&Smsfrom=") +
                     "&Smsto=" + FullNumber(numbers.first()) + "&Smsmsg=" + bsHelper::UrlEncode(text)};
}

GatewayDriver::Verdict GW24xCom::Judge(const QString& answer) const
{
    const QString body = bsHelper::ResponseBody(answer);
    const double number = bsHelper::LeadingNumber(body);
    if (number == 0) {
        return {.accepted = true, .message = SentSuccessfully()};
    }
    // e.g. a body starting "9" gives message 35, "insufficient credits", CR LF and the whole body.
    return {.accepted = false,
            .message = ServerResponse() + descriptions().value(number) + QStringLiteral("\r\n") + body};
}
