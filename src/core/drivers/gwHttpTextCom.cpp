/*
 * Drives the httptext.com gateway with one GET request per recipient. It reads the first data of
 * the answer and has no extra settings. Compose sends the credentials, the number in full form and
 * the text. Judge refuses when the body contains the word "not" with blanks around it.
 */
#include "core/drivers/gwHttpTextCom.h"

#include "core/transport/Encoders.h"
#include "core/transport/HttpHelpers.h"

gwHttpTextCom::gwHttpTextCom(const SettingLookup& values)
    : GatewayDriver(values, {.name = QStringLiteral("httptext.com"),
                             .homePage = QStringLiteral("www.httptext.com"),
                             .pathRule = PathRule::Strip,
                             .head = Head::StandardGet,
                             .responseType = Exchange::FirstData,
                             .sendStyle = SendStyle::PerRecipient,
                             .settings = {}})
{}

GatewayDriver::Content gwHttpTextCom::Compose(const QStringList& numbers, const QString& text) const
{
    return {.query = "?user=" + AsStored(Account()) + "&pass=" + AsStored(Login()) +
                     "&to=" + FullNumber(numbers.first()) + "&text=" + bsHelper::UrlEncode(text)};
}

GatewayDriver::Verdict gwHttpTextCom::Judge(const QString& answer) const
{
    const QString body = bsHelper::ResponseBody(answer);
    // The blanks around "not" mean a word such as "nothing" does not count. After lower-casing,
    // "Message NOT sent" is refused.
    return {.accepted = !body.toLower().contains(QStringLiteral(" not ")), .message = ServerResponseWith(body)};
}
