/*
 * Drives the edis.at gateway with one GET request per recipient, credentials and sender carried in
 * the query. The constructor fixes the request shape: the path is kept, the answer is read up to
 * the HTML close, and there is one Sender setting. Compose uses only the first number of the list
 * it gets, which fits the per-recipient send style. Judge turns the answer body into an
 * accept-or-refuse verdict whose message is built from the page's headings.
 */
#include "core/drivers/clsGWEdisAT.h"

#include "core/transport/Encoders.h"
#include "core/transport/HttpHelpers.h"

clsGWEdisAT::clsGWEdisAT(const SettingLookup& values)
    : GatewayDriver(values, {.name = QStringLiteral("edis.at"),
                             .homePage = QStringLiteral("www.edis.at"),
                             .pathRule = PathRule::Keep,
                             .head = Head::StandardGet,
                             .responseType = Exchange::HtmlClose,
                             .sendStyle = SendStyle::PerRecipient,
                             .settings = {{.name = QStringLiteral("Sender")}}})
{}

GatewayDriver::Content clsGWEdisAT::Compose(const QStringList& numbers, const QString& text) const
{
    // The sender key goes out even without a sender.
    return {.query = "?id=" + AsStored(Account()) + "&pw=" + AsStored(Login()) + "&dnr=" + PlusNumber(numbers.first()) +
                     "&snr=" + Value(QStringLiteral("Sender")).encoded(bsHelper::UrlEncode) +
                     "&msg=" + bsHelper::UrlEncode(text)};
}

// Matching "ERROR" is case-sensitive: a body containing "<h1>ERROR 12</h1>" is refused, but a
// lower-case "error" is accepted. Either way the message is the text of the headings, not the
// whole page.
GatewayDriver::Verdict clsGWEdisAT::Judge(const QString& answer) const
{
    const QString body = bsHelper::ResponseBody(answer);
    return {.accepted = !body.contains(QStringLiteral("ERROR")),
            .message = ServerResponseWith(bsHelper::HtmlHeadingsText(body))};
}
