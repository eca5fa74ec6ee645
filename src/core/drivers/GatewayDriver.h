#pragma once
// What all HTTP gateway drivers share: the access data read from the values of the gateway's settings subkey (which
// the catalogue reads from the settings store), the plain values at creation and the secret ones on their first need,
// the refusal when data is missing, one request per recipient or one for all, the request heads, and the exchange
// with its transport and status-line messages. A driver file holds only its profile (names, path rule, head, end
// rule, extra settings), what it puts into the request and how it judges a "200" answer.

#include "core/drivers/RequestText.h"
#include "core/gateways/iSMSGateWay.h"
#include "core/platform/Keyring.h"
#include "core/transport/Exchange.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class GatewayDriver : public iSMSGateWay
{
public:
    // The outcome of judging an answer: whether the provider took the message, and the text for LastMessage.
    struct Verdict
    {
        bool accepted = false;
        QString message{};
    };

    GatewayDriver(const GatewayDriver&) = delete;
    GatewayDriver& operator=(const GatewayDriver&) = delete;

    bool SendManySms(const QStringList& pStrRecipientNo, const QString& pStrText, bool pBolConfirmationWanted) override;
    bool SendSMS(const QString& pStrRecipientNo, const QString& pStrText, bool pBolConfirmationWanted) override;
    QString Name() const override { return mProfile.name; }
    // Reads the secret values first, when they are not read yet.
    bool NeedSetup() const override;
    QStringList MissingSettings(const SettingLookup& value) const override;
    bool GetConfirmationEnabled() const override { return false; }
    QString LastMessage() const override { return mStrLastMessage; }
    QString HomePage() const override { return mProfile.homePage; }
    void CancelSend() override;
    bool WasCancelled() const override { return mBolCancelled; }

    // The complete request for these normalised numbers (one, for a driver that sends per recipient); reads the
    // secret values first, when they are not read yet.
    RequestText BuildRequest(const QStringList& numbers, const QString& text) const;
    // The verdict on a complete answer: a status other than "200" is refused with message 35 and the status text,
    // a "200" answer is judged by the driver's rule. Secrets the gateway echoes are masked in the message.
    Verdict JudgeAnswer(const QString& answer) const;

    // The values stored under the subkey of the program's key, each read when the driver asks for it.
    static SettingLookup StoredValues(const QString& subkey);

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
    enum class Head
    {
        StandardGet,
        BasicAuthGet,
        HostFirstGet,
        XmlPost,
        FormPost
    };
    // A value of the gateway's subkey beyond "URL", "Account" and "Login" (which every driver reads and needs).
    struct Setting
    {
        QString name{};
        // Empty: the driver needs setup and sends nothing.
        bool required = false;
        // Never shown in a log or on the screen.
        bool secret = false;
    };
    struct Profile
    {
        QString name{};
        QString homePage{};
        PathRule pathRule = PathRule::Strip;
        Head head = Head::StandardGet;
        Exchange::ResponseType responseType = Exchange::FirstData;
        SendStyle sendStyle = SendStyle::PerRecipient;
        // Reads "Port", connects to it, and needs it to be non-zero.
        bool hasPort = false;
        QList<Setting> settings{};
    };
    // What a driver puts into its request: the query that follows the path (a GET), or the body (a POST).
    struct Content
    {
        RequestText query{};
        RequestText body{};
    };

    // Reads the values of the gateway's subkey through value, once: everything the driver does after depends on them
    // alone (and on the language), so its requests and verdicts need no settings store when a test or fuzz target
    // hands the values over as they are.
    GatewayDriver(const SettingLookup& value, Profile profile);

    virtual Content Compose(const QStringList& numbers, const QString& text) const = 0;
    // Judges an answer whose status is "200".
    virtual Verdict Judge(const QString& answer) const = 0;

    const QString& Path() const { return mStrPath; }
    const QString& Account() const { return mStrAccount; }
    // The password, marked secret.
    RequestText Login() const { return RequestText::Secret(mStrLogin); }
    // A setting of the profile, marked secret when the profile says so; empty when absent.
    RequestText Value(const QString& name) const;

    // The key and the URL-encoded "Sender" when one is set; nothing otherwise.
    RequestText OptionalSender(const char* key) const;

    // A value inserted as stored: unchanged when it holds only ASCII letters and digits, else URL-encoded, so
    // that "&", "#" or a blank cannot break the query or form.
    static RequestText AsStored(const RequestText& value);

    // The recipient forms of a normalised number: unchanged, without the leading "00", and "+" with the short
    // number, URL-encoded ("%2B41791234567").
    static QString FullNumber(const QString& number) { return number; }
    static QString ShortNumber(const QString& number) { return number.mid(2); }
    static QString PlusNumber(const QString& number);

    // Message 34 "Unknown or unexpected answer received form server", in the current language.
    static QString UnexpectedAnswer();
    // Message 35 "Server response: ".
    static QString ServerResponse();
    // Message 58 "SMS send successfully".
    static QString SentSuccessfully();
    // Message 35, CR LF and the text: how most drivers show what the provider said.
    static QString ServerResponseWith(const QString& text);
    // Accepted with message 58, or refused with message 35, CR LF and what the provider said.
    static Verdict SentOrRefused(bool accepted, const QString& said);
    // True when the text, upper-cased, holds "ERROR": the refusal marker of several providers.
    static bool MentionsError(const QString& text);

private:
    // Reads every plain value the profile names once, then takes the URL, account and port from them.
    void ReadSettings(const SettingLookup& value);
    // Reads the secret values (the password and the profile's secret settings) on their first need: the keyring
    // they are kept in may ask the user to unlock it, or take its time, and a driver created at start must not hold
    // up the window. Until the keyring has answered, each need asks it again.
    void ReadSecrets() const;
    QStringList SecretNames() const;
    bool SendOneRequest(const QStringList& recipients, const QString& text);
    bool SendRequest(const RequestText& request);
    // The secret values as stored (and the Basic authorisation value), whose echoes in answers are masked.
    QStringList SecretValues() const;

    Profile mProfile;
    // Where the values come from; the secret ones are read through it on their first need.
    SettingLookup mLookup;
    // Where the requests go, as the URL setting names it; its path is mStrPath.
    bsHelper::ServiceUrl mServer;
    QString mStrPath;
    QString mStrAccount;
    mutable QString mStrLogin;
    qint32 mLngPort = 0;
    // Every value read, by value name.
    mutable QHash<QString, QString> mValues;
    mutable bool mBolNeedSetup = false;
    // How the keyring answered the last reading of the secret values; they are read once it was Open.
    mutable Keyring::State mKeyring = Keyring::State::NoAnswer;
    mutable bool mBolSecretsRead = false;
    QString mStrLastMessage;
    bool mBolCancelled = false;
    // The exchange whose wait a cancel ends; set only while it runs.
    Exchange* mRunningExchange = nullptr;
};
