/*
 * Drives WEB-2-SMS: each recipient gets one GET with account, password, URL-encoded text, the full
 * number and, when set, the sender. A body that mentions "error" in any case is refused with
 * message 35 and the body; any other counts as sent with message 58.
 */
#include "core/drivers/GWWeb_2_SmsDe.h"

#include "core/transport/Encoders.h"
#include "core/transport/HttpHelpers.h"

GWWeb_2_SmsDe::GWWeb_2_SmsDe(const SettingLookup& values)
    : GatewayDriver(values, {.name = QStringLiteral("web-2-sms.de"),
                             .homePage = QStringLiteral("www.web-2-sms.de"),
                             .pathRule = PathRule::Strip,
                             .head = Head::StandardGet,
                             .responseType = Exchange::FirstData,
                             .sendStyle = SendStyle::PerRecipient,
                             .settings = {{.name = QStringLiteral("Sender")}}})
{}

GatewayDriver::Content GWWeb_2_SmsDe::Compose(const QStringList& numbers, const QString& text) const
{
    // Only the first number is read; per-recipient sending passes one.
    return {.query = "?USER=" + AsStored(Account()) + "&PASS=" + AsStored(Login()) + "&TEXT=" +
                     bsHelper::UrlEncode(text) + "&AN=" + FullNumber(numbers.first()) + OptionalSender("&VON=")};
}

GatewayDriver::Verdict GWWeb_2_SmsDe::Judge(const QString& answer) const
{
    const QString body = bsHelper::ResponseBody(answer);
    return SentOrRefused(!MentionsError(body), body);
}
