#include "drivers/clsGWClickatellCom.h"

#include "transport/Encoders.h"
#include "transport/HttpHelpers.h"

namespace {

const QString ApiValue = QStringLiteral("API");
const QString SenderValue = QStringLiteral("Sender");

} // namespace

clsGWClickatellCom::clsGWClickatellCom()
    : GatewayDriver({.subkey = QStringLiteral("CLICKATELL"),
                     .name = QStringLiteral("clickatell.com"),
                     .homePage = QStringLiteral("www.clickatell.com"),
                     .pathRule = PathRule::Strip,
                     .responseType = 0,
                     .sendStyle = SendStyle::PerRecipient,
                     .extraValues = {SenderValue, ApiValue},
                     .requiredValues = {ApiValue},
                     .secretValues = {ApiValue}})
{}

QString clsGWClickatellCom::BuildRequest(const QStringList& recipients, const QString& text) const
{
    QString query = mStrPath + QStringLiteral("?api_id=") + Setting(ApiValue) + QStringLiteral("&user=") + mStrAccount +
                    QStringLiteral("&password=") + mStrLogin + QStringLiteral("&to=") +
                    ShortNumber(recipients.first()) + QStringLiteral("&text=") + bsHelper::UrlEncode(text);
    if (!Setting(SenderValue).isEmpty()) {
        query += QStringLiteral("&from=") + bsHelper::UrlEncode(Setting(SenderValue));
    }
    return StandardGet(query);
}

bool clsGWClickatellCom::JudgeAnswer(const QString& answer)
{
    const QString body = bsHelper::ResponseBody(answer);
    mStrLastMessage = ServerResponse() + QStringLiteral("\r\n") + body;
    return !body.contains(QStringLiteral("ERR: "));
}
