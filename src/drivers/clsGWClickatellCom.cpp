#include "drivers/clsGWClickatellCom.h"

#include "transport/Encoders.h"
#include "transport/HttpHelpers.h"

clsGWClickatellCom::clsGWClickatellCom()
    : GatewayDriver({.subkey = QStringLiteral("CLICKATELL"),
                     .name = QStringLiteral("clickatell.com"),
                     .homePage = QStringLiteral("www.clickatell.com"),
                     .pathRule = PathRule::Strip,
                     .responseType = clsIPCommunication::FirstData,
                     .sendStyle = SendStyle::PerRecipient}),
      mStrSender(ReadSetting(QStringLiteral("Sender"))), mStrApiId(ReadSetting(QStringLiteral("API")))
{
    RequireSetting(mStrApiId);
}

QString clsGWClickatellCom::Query(const QStringList& numbers, const QString& text) const
{
    QString query = mStrPath + QStringLiteral("?api_id=") + mStrApiId + QStringLiteral("&user=") + mStrAccount +
                    QStringLiteral("&password=") + mStrLogin + QStringLiteral("&to=") + ShortNumber(numbers.first()) +
                    QStringLiteral("&text=") + bsHelper::UrlEncode(text);
    if (!mStrSender.isEmpty()) {
        query += QStringLiteral("&from=") + bsHelper::UrlEncode(mStrSender);
    }
    return query;
}

bool clsGWClickatellCom::JudgeAnswer(const QString& answer)
{
    const QString body = bsHelper::ResponseBody(answer);
    mStrLastMessage = ServerResponse() + QStringLiteral("\r\n") + body;
    return !body.contains(QStringLiteral("ERR: "));
}
