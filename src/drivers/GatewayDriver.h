#pragma once
// What all HTTP gateway drivers share: the access data read once at creation from the gateway's settings subkey,
// the refusal when data is missing, one request per recipient or one for all, and the exchange with its transport
// and status-line messages. A driver adds only its request, its end rule and how it judges a "200" answer.

#include "gateways/iSMSGateWay.h"

#include <QMap>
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
        int responseType = 0;
        SendStyle sendStyle = SendStyle::PerRecipient;
        // Values read besides "URL", "Account" and "Login".
        QStringList extraValues;
        // Values that must not be empty besides the URL's host, "Account" and "Login"; "Port" must not be 0.
        QStringList requiredValues;
        // Values that never reach a log, in any form the request carries them; "Login" always.
        QStringList secretValues;
    };

    explicit GatewayDriver(Profile profile);

    // The complete request for these normalised numbers (one, for a driver that sends per recipient).
    virtual QString BuildRequest(const QStringList& recipients, const QString& text) const = 0;
    // Judges an answer whose status is "200", setting mStrLastMessage; true when the provider accepted it.
    virtual bool JudgeAnswer(const QString& answer) = 0;

    // A value read at creation ("Sender", "API", ...); empty when absent or not read.
    QString Setting(const QString& name) const { return mSettings.value(name); }
    // The standard GET request for a path and query.
    QString StandardGet(const QString& target) const;
    // Every text that must not reach a log: each secret value as stored and in each encoded form.
    virtual QStringList Secrets() const;

    // Recipient forms: the normalised number, without its "00", and "+" with it URL-encoded.
    static QString FullNumber(const QString& number) { return number; }
    static QString ShortNumber(const QString& number) { return number.mid(2); }
    static QString PlusNumber(const QString& number);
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
    void ReadSettings();
    bool SendOneRequest(const QStringList& recipients, const QString& text);
    bool SendRequest(const QString& request);

    Profile mProfile;
    QMap<QString, QString> mSettings;
    bool mBolUseTls = false;
};
