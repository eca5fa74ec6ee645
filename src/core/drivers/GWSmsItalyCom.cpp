/*
 * Drives SMSITALY: each recipient gets one form post, read to its Content-Length, with account,
 * password, the required URL-encoded sender, a count of 1 and the number in '+' form. A body
 * without "-ERR " counts as sent, and either way the message shows the provider's body.
 */
#include "core/drivers/GWSmsItalyCom.h"

#include "core/transport/Encoders.h"
#include "core/transport/HttpHelpers.h"

GWSmsItalyCom::GWSmsItalyCom(const SettingLookup& values)
    : GatewayDriver(values, {.name = QStringLiteral("smsitaly.com"),
                             .homePage = QStringLiteral("www.smsitaly.com"),
                             .pathRule = PathRule::Strip,
                             .head = Head::FormPost,
                             .responseType = Exchange::ContentLength,
                             .sendStyle = SendStyle::PerRecipient,
                             .settings = {{.name = QStringLiteral("Sender"), .required = true}}})
{}

GatewayDriver::Content GWSmsItalyCom::Compose(const QStringList& numbers, const QString& text) const
{
    // Recipients=1 matches the single number a per-recipient send passes; e.g. "0039123456" goes
    // out as "%2B39123456".
    return {.body = "Account=" + AsStored(Account()) + "&Password=" + AsStored(Login()) +
                    "&Sender=" + Value(QStringLiteral("Sender")).encoded(bsHelper::UrlEncode) +
                    "&Recipients=1&PhoneNumbers=" + PlusNumber(numbers.first()) +
                    "&SMSData=" + bsHelper::UrlEncode(text)};
}

GatewayDriver::Verdict GWSmsItalyCom::Judge(const QString& answer) const
{
    const QString body = bsHelper::ResponseBody(answer);
    return {.accepted = !body.contains(QStringLiteral("-ERR ")), .message = ServerResponseWith(body)};
}
