#pragma once
// What all HTTP gateway drivers share: the access data read once at creation from the gateway's settings subkey,
// the refusal when data is missing, one request per recipient or one for all, and the exchange with its transport
// and status-line messages. A driver adds only its query (or body), its head when it is not the standard GET, its
// end rule and how it judges a "200" answer.

#include "gateways/iSMSGateWay.h"
#include "transport/clsIPCommunication.h"

#include <QString>
#include <QStringList>

class GatewayDriver : public iSMSGateWay
{
public:
    bool SendManySms(const QStringList& pStrRecipientNo, const QString& pStrText, bool pBolConfirmationWanted) override;
    bool SendSMS(const QString& pStrRecipientNo, const QString& pStrText, bool pBolConfirmationWanted) override;
    QString Name() const override { return mProfile.name; }
    bool NeedSetup() const override { return mBolNeedSetup; }
    bool GetConfirmationEnabled() const override { return false; }
    QString LastMessage() const override { return mStrLastMessage; }
    QString HomePage() const override { return mProfile.homePage; }

protected:
    // What happens to the trailing "/" of the URL's path.
    enum class PathRule
    {
        Strip,
        Keep,
        Force
    };
    // One request per recipient, or one request for all recipients.
    enum class SendStyle
    {
        PerRecipient,
        OneRequest
    };

    struct Profile
    {
        QString subkey;
        QString name;
        QString homePage;
        PathRule pathRule = PathRule::Strip;
        clsIPCommunication::ResponseType responseType = clsIPCommunication::FirstData;
        SendStyle sendStyle = SendStyle::PerRecipient;
        // Reads "Port", connects to it, and needs it to be non-zero.
        bool hasPort = false;
    };

    // Reads "URL", "Account", "Login" (and "Port" where the profile says so); a driver reads its other values in
    // its own constructor with ReadSetting and names the required ones with RequireSetting.
    explicit GatewayDriver(Profile profile);

    // The path and query for these normalised numbers (one, for a driver that sends per recipient); for a POST
    // request, the body.
    virtual QString Query(const QStringList& numbers, const QString& text) const = 0;
    // The complete request for a query: the standard GET unless the driver frames it otherwise.
    virtual QString BuildRequest(const QString& query) const { return StandardGet(query); }
    // Judges an answer whose status is "200", setting mStrLastMessage; true when the provider accepted it.
    virtual bool JudgeAnswer(const QString& answer) = 0;
    // The values that never reach a log or the user's screen: the password, and per driver further ids.
    virtual QStringList SecretValues() const { return {mStrLogin}; }

    // One value of the gateway's settings subkey; empty when absent.
    QString ReadSetting(const QString& name) const;
    // A required value: when it is empty the driver needs setup and sends nothing.
    void RequireSetting(const QString& value);
    QString StandardGet(const QString& target) const;

    // The full number without its leading "00".
    static QString ShortNumber(const QString& number) { return number.mid(2); }
    // The text of message 35 ("Server response: ") in the current language.
    static QString ServerResponse();

    QString mStrHost;
    QString mStrPath;
    QString mStrAccount;
    QString mStrLogin;
    qint32 mLngPort = 0;
    bool mBolNeedSetup = false;
    QString mStrLastMessage;

private:
    bool SendOneRequest(const QStringList& recipients, const QString& text);
    bool SendRequest(const QString& request);
    // Every secret value as stored and in each encoded form a request carries it.
    QStringList Secrets() const;

    Profile mProfile;
    bool mBolUseTls = false;
};
