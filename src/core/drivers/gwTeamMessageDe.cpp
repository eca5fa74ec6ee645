/*
 * Describes the teammessage.de driver and builds its request and verdict: the constructor fixes
 * the driver's settings, Compose puts the account, team, login, recipient, sender and text into
 * one query string, and Judge looks for the success marker in the answer's body text.
 */
#include "core/drivers/gwTeamMessageDe.h"

#include "core/transport/Encoders.h"
#include "core/transport/HttpHelpers.h"

gwTeamMessageDe::gwTeamMessageDe(const SettingLookup& values)
    : GatewayDriver(values, {.name = QStringLiteral("teammessage.de"),
                             .homePage = QStringLiteral("www.teammessage.de"),
                             .pathRule = PathRule::Strip,
                             .head = Head::HostFirstGet,
                             .responseType = Exchange::HtmlClose,
                             .sendStyle = SendStyle::PerRecipient,
                             .settings = {{.name = QStringLiteral("Sender"), .required = true},
                                          {.name = QStringLiteral("Team"), .required = true}}})
{}

GatewayDriver::Content gwTeamMessageDe::Compose(const QStringList& numbers, const QString& text) const
{
    // Only numbers.first() is read, so the list must hold at least one entry. Team, Sender and the
    // text are URL-encoded here, while the account and login go in through AsStored.
    return {.query =
                "?tm=" + AsStored(Account()) + "&tn=" + Value(QStringLiteral("Team")).encoded(bsHelper::UrlEncode) +
                "&fm=" + AsStored(Login()) + "&tsms=" + PlusNumber(numbers.first()) + "&fsms=" +
                Value(QStringLiteral("Sender")).encoded(bsHelper::UrlEncode) + "&msg=" + bsHelper::UrlEncode(text)};
}

GatewayDriver::Verdict gwTeamMessageDe::Judge(const QString& answer) const
{
    const QString bodyText = bsHelper::HtmlBodyText(answer);
    // A body without the marker, such as an error page, is passed on as the reason for the
    // refusal.
    return SentOrRefused(bodyText.contains(QStringLiteral("+1 :OK")), bodyText);
}
