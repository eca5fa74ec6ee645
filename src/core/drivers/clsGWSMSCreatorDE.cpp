/*
 * Drives the smscreator.de gateway with one GET request per recipient. There are no extra
 * settings, the path is stripped, and the answer is read by its content length. Compose sends the
 * credentials, the number with a leading plus and the URL-encoded text. Judge refuses when the
 * body mentions an error, and the local errorText helper extracts the explanation.
 */
#include "core/drivers/clsGWSMSCreatorDE.h"

#include "core/transport/Encoders.h"
#include "core/transport/HttpHelpers.h"

namespace {

// What follows the first "ERROR" and the one character after it, up to the next tag; empty without "ERROR".
QString errorText(const QString& body)
{
    // The search is case-sensitive. A body with only a lower-case "error" is still refused by
    // Judge, but errorText returns an empty explanation for it.
    const qsizetype at = body.indexOf(QStringLiteral("ERROR"));
    if (at < 0) {
        return {};
    }
    // The offset 6 skips "ERROR" plus one character. For "ERROR: no credit<br>", the rest is " no
    // credit<br>" and the result is " no credit". If "<" is absent, or comes first, the whole rest
    // is returned.
    const QString rest = body.mid(at + 6);
    const qsizetype tag = rest.indexOf(QLatin1Char('<'));
    return tag >= 1 ? rest.left(tag) : rest;
}

} // namespace

clsGWSMSCreatorDE::clsGWSMSCreatorDE(const SettingLookup& values)
    : GatewayDriver(values, {.name = QStringLiteral("smscreator.de"),
                             .homePage = QStringLiteral("www.smscreator.de"),
                             .pathRule = PathRule::Strip,
                             .head = Head::StandardGet,
                             .responseType = Exchange::ContentLength,
                             .sendStyle = SendStyle::PerRecipient,
                             .settings = {}})
{}

GatewayDriver::Content clsGWSMSCreatorDE::Compose(const QStringList& numbers, const QString& text) const
{
    // Only the first number is used, so the list must hold at least one entry.
    return {.query = "?User=" + AsStored(Account()) + "&Password=" + AsStored(Login()) +
                     "&Recipient=" + PlusNumber(numbers.first()) + "&SMSText=" + bsHelper::UrlEncode(text)};
}

GatewayDriver::Verdict clsGWSMSCreatorDE::Judge(const QString& answer) const
{
    const QString body = bsHelper::ResponseBody(answer);
    return SentOrRefused(!MentionsError(body), errorText(body));
}
