/*
 * Sends one GET per recipient and reads a tab-separated answer: the first field must be
 * "ResultPage", the second carries the result code and the third the provider's explanation. A
 * malformed answer is a refusal that shows the body; code 0 is an acceptance.
 */
#include "core/drivers/clsGWECallCH.h"

#include "core/services/LeadingNumber.h"
#include "core/transport/Encoders.h"
#include "core/transport/HttpHelpers.h"

namespace {

// The text after the first ":" of a field, up to a second one.
QString valueOf(const QString& field)
{
    // "code:0" gives "0" and "text:a:b" gives "a"; a field without ":" gives an empty string.
    return field.section(QLatin1Char(':'), 1, 1);
}

} // namespace

clsGWECallCH::clsGWECallCH(const SettingLookup& values)
    : GatewayDriver(values, {.name = QStringLiteral("ecall.ch"),
                             .homePage = QStringLiteral("www.ecall.ch"),
                             .pathRule = PathRule::Strip,
                             .head = Head::StandardGet,
                             .responseType = Exchange::ContentLength,
                             .sendStyle = SendStyle::PerRecipient,
                             .settings = {}})
{}

GatewayDriver::Content clsGWECallCH::Compose(const QStringList& numbers, const QString& text) const
{
    // Starting from a RequestText makes every following + a RequestText concatenation; only the
    // first number is used, so the list must hold at least one.
    return {.query = RequestText("?wci=Interface&Function=SendPage&Adress=") + FullNumber(numbers.first()) +
                     "&Message=" + bsHelper::UrlEncode(text) + "&AccountName=" + AsStored(Account()) +
                     "&AccountPassword=" + AsStored(Login())};
}

GatewayDriver::Verdict clsGWECallCH::Judge(const QString& answer) const
{
    const QString body = bsHelper::ResponseBody(answer);
    // An answer with only one or two fields, or with a different first field, is caught by the
    // check below.
    const QStringList fields = body.split(QLatin1Char('\t'));
    // "ResultPage", "code:N", "text:T": anything else, even in part, cannot say whether the message went out.
    if (fields.size() < 3 || fields.at(0) != QStringLiteral("ResultPage") || !fields.at(1).contains(QLatin1Char(':')) ||
        !fields.at(2).contains(QLatin1Char(':'))) {
        // The tabs are replaced with four spaces before the body is shown.
        return {.accepted = false,
                .message = UnexpectedAnswer() + QStringLiteral("\r\n") +
                           QString(body).replace(QLatin1Char('\t'), QStringLiteral("    "))};
    }
    // "code:0" is an acceptance; "code:12" is a refusal whose message is the third field's text
    // after its ":".
    if (bsHelper::LeadingNumber(valueOf(fields.at(1))) == 0) {
        return {.accepted = true, .message = SentSuccessfully()};
    }
    return {.accepted = false, .message = ServerResponseWith(valueOf(fields.at(2)))};
}
