/*
 * Drives the fitsms.de gateway with one GET request per recipient. The path is stripped, and the
 * answer is read as its first data. Compose puts the credentials, the optional sender and the text
 * into the query. Judge refuses an answer only when its body holds the exact
 * "<result>ERROR</result>" tag, and the local errorText helper finds the explanation for the
 * message.
 */
#include "core/drivers/clsGWFITSMSDE.h"

#include "core/transport/Encoders.h"
#include "core/transport/HttpHelpers.h"

namespace {

// The text of the first line that begins, after blanks, with "<error>", up to its "</error>"; empty without one.
QString errorText(const QString& body)
{
    // The body is split on CRLF first. If that gives two pieces or fewer, it is split again on
    // bare LF, so answers with Unix line ends are still scanned line by line.
    QStringList lines = body.split(QStringLiteral("\r\n"));
    if (lines.size() <= 2) {
        lines = body.split(QLatin1Char('\n'));
    }
    const QString open = QStringLiteral("<error>");
    for (const QString& line : lines) {
        QStringView rest(line);
        // Only leading spaces are skipped here, not tabs. "   <error>x" matches, but a
        // tab-indented line does not.
        while (rest.startsWith(QLatin1Char(' '))) {
            rest = rest.mid(1);
        }
        if (rest.startsWith(open)) {
            const QStringView value = rest.mid(open.size());
            const qsizetype end = value.indexOf(QStringLiteral("</error>"));
            // For "<error>Bad login</error>" the value is "Bad login". When "</error>" is absent,
            // the rest of the line after "<error>" is returned.
            return (end >= 1 ? value.left(end) : value).toString();
        }
    }
    return {};
}

} // namespace

clsGWFITSMSDE::clsGWFITSMSDE(const SettingLookup& values)
    : GatewayDriver(values, {.name = QStringLiteral("fitsms.de"),
                             .homePage = QStringLiteral("www.fitsms.de"),
                             .pathRule = PathRule::Strip,
                             .head = Head::StandardGet,
                             .responseType = Exchange::FirstData,
                             .sendStyle = SendStyle::PerRecipient,
                             .settings = {{.name = QStringLiteral("Sender")}}})
{}

GatewayDriver::Content clsGWFITSMSDE::Compose(const QStringList& numbers, const QString& text) const
{
    // This provider takes the sender as stored, not URL-encoded.
    const RequestText sender = Value(QStringLiteral("Sender"));
    // The "&from=" key is left out completely when no sender is set, instead of being sent empty.
    return {.query = "?username=" + AsStored(Account()) + "&password=" + AsStored(Login()) + "&type=text" +
                     (sender.isEmpty() ? RequestText() : "&from=" + AsStored(sender)) +
                     "&to=" + FullNumber(numbers.first()) + "&content=" + bsHelper::UrlEncode(text)};
}

GatewayDriver::Verdict clsGWFITSMSDE::Judge(const QString& answer) const
{
    const QString body = bsHelper::ResponseBody(answer);
    // Any other answer counts as sent, including one with no result tag at all. errorText supplies
    // the message, which is empty when no "<error>" line exists.
    return SentOrRefused(!body.contains(QStringLiteral("<result>ERROR</result>")), errorText(body));
}
