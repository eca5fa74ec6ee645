/*
 * Drives the smshosting.it gateway with one GET request per recipient. The path is stripped, the
 * answer is read as its first data, and there is a Sender setting. Compose uses the short number
 * form and Italian key names. Judge decides from the "CODICE" element and shows the "DESCRIZIONE"
 * element.
 */
#include "core/drivers/gwSMSHostingIT.h"

#include "core/services/LeadingNumber.h"
#include "core/transport/Encoders.h"
#include "core/transport/HttpHelpers.h"

gwSMSHostingIT::gwSMSHostingIT(const SettingLookup& values)
    : GatewayDriver(values, {.name = QStringLiteral("smshosting.it"),
                             .homePage = QStringLiteral("www.smshosting.it"),
                             .pathRule = PathRule::Strip,
                             .head = Head::StandardGet,
                             .responseType = Exchange::FirstData,
                             .sendStyle = SendStyle::PerRecipient,
                             .settings = {{.name = QStringLiteral("Sender")}}})
{}

GatewayDriver::Content gwSMSHostingIT::Compose(const QStringList& numbers, const QString& text) const
{
    // Only the first number is used, so the list must hold at least one entry.
    return {.query = "?user=" + AsStored(Account()) + "&password=" + AsStored(Login()) +
                     "&numero=" + ShortNumber(numbers.first()) + OptionalSender("&mittente=") +
                     "&testo=" + bsHelper::UrlEncode(text)};
}

GatewayDriver::Verdict gwSMSHostingIT::Judge(const QString& answer) const
{
    const QString body = bsHelper::ResponseBody(answer);
    // No code, or one whose last two digits are 0, means sent.
    const QString code = bsHelper::XmlElementValue(body, QStringLiteral("CODICE"));
    // Only the last two characters of the code are read. "200" gives "00", which is 0, so the
    // answer is accepted. "105" gives "05", which is 5, so it is refused. A missing code is
    // accepted.
    return {.accepted = code.isEmpty() || bsHelper::LeadingNumber(code.right(2)) <= 0,
            .message = ServerResponseWith(bsHelper::XmlElementValue(body, QStringLiteral("DESCRIZIONE")))};
}
