/*
 * Drives the wekay.com gateway with one GET request per recipient. It uses the Force path rule,
 * reads the answer up to the HTML close, and declares a Sender setting and a secret ApplicationID
 * setting. Compose URL-encodes the account, password and number. Judge refuses when the body
 * mentions an error and shows the text of the HTML body.
 */
#include "core/drivers/clsGWWekayCom.h"

#include "core/transport/Encoders.h"
#include "core/transport/HttpHelpers.h"

// The ApplicationID is marked secret, the same way the password is held.
clsGWWekayCom::clsGWWekayCom(const SettingLookup& values)
    : GatewayDriver(values, {.name = QStringLiteral("wekay.com"),
                             .homePage = QStringLiteral("www.wekay.com"),
                             .pathRule = PathRule::Force,
                             .head = Head::StandardGet,
                             .responseType = Exchange::HtmlClose,
                             .sendStyle = SendStyle::PerRecipient,
                             .settings = {{.name = QStringLiteral("Sender")},
                                          {.name = QStringLiteral("ApplicationID"), .secret = true}}})
{}

GatewayDriver::Content clsGWWekayCom::Compose(const QStringList& numbers, const QString& text) const
{
    const RequestText application = Value(QStringLiteral("ApplicationID"));
    // Without an ApplicationID the query starts "?&username=...", so the empty first key is still
    // followed by "&". With one it starts "?application_id=...&username=...".
    return {.query = (application.isEmpty() ? RequestText("?") : "?application_id=" + AsStored(application)) +
                     "&username=" + bsHelper::UrlEncode(Account()) + "&pass=" + Login().encoded(bsHelper::UrlEncode) +
                     "&deliverto=" + bsHelper::UrlEncode(ShortNumber(numbers.first())) +
                     OptionalSender("&deliverfrom=") + "&message=" + bsHelper::UrlEncode(text)};
}

GatewayDriver::Verdict clsGWWekayCom::Judge(const QString& answer) const
{
    const QString body = bsHelper::ResponseBody(answer);
    // Only the HTML body text is shown, not the raw page.
    return SentOrRefused(!MentionsError(body), bsHelper::HtmlBodyText(body));
}
