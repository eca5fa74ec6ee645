/*
 * Implements the behaviour every HTTP gateway driver shares. Plain values are read once in the
 * constructor and secret ones lazily by ReadSecrets; each send path ends in SendOneRequest, which
 * checks setup, normalises the numbers and has BuildRequest frame the subclass's Compose output by
 * the profile's head. SendRequest runs one Exchange, and JudgeAnswer turns the answer into a
 * Verdict through the status line and the subclass's Judge, masking echoed secrets. LastMessage
 * and WasCancelled describe the latest send only.
 */
#include "core/drivers/GatewayDriver.h"

#include "core/drivers/RequestFraming.h"
#include "core/platform/ProgramError.h"
#include "core/services/ExchangeLogFiles.h"
#include "core/services/LeadingNumber.h"
#include "core/services/SettingTexts.h"
#include "core/services/bsLanguage.h"
#include "core/services/bsLogFile.h"
#include "core/services/clsSettings.h"
#include "core/services/globals.h"
#include "core/services/varnokbinding.h"
#include "core/transport/Encoders.h"
#include "core/transport/HttpHelpers.h"
#include "core/transport/PhoneNumber.h"
#include "core/transport/SecretMask.h"
#include "core/transport/ServiceUrl.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

// Message numbers of the outcomes every driver shares.
namespace Msg {
constexpr qint32 SetupFirst = 30;
constexpr qint32 CannotConnect = 31;
constexpr qint32 SendFailed = 32;
constexpr qint32 NoResponse = 33;
constexpr qint32 UnexpectedAnswer = 34;
constexpr qint32 ServerResponse = 35;
constexpr qint32 SentSuccessfully = 58;
constexpr qint32 CancelledWhileWaiting = 90;
} // namespace Msg

QString messageFor(int result)
{
    // Any code not listed here, including unknown ones, reads as no response.
    switch (result) {
    case Exchange::COMM_NO_CONNECTION:
        return bsLanguage::GetText(Msg::CannotConnect);
    case Exchange::COMM_SEND_FAILED:
        return bsLanguage::GetText(Msg::SendFailed);
    case Exchange::COMM_CANCELLED:
        return bsLanguage::GetText(Msg::CancelledWhileWaiting);
    default:
        return bsLanguage::GetText(Msg::NoResponse);
    }
}

bool onlyLettersAndDigits(const QString& text)
{
    // Only ASCII letters and digits count as plain, and an empty text is plain too: e.g. "abc123"
    // stays as is, while "a b" or "é" is URL-encoded.
    return std::all_of(text.begin(), text.end(), [](QChar ch) {
        return (ch >= QLatin1Char('a') && ch <= QLatin1Char('z')) ||
               (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')) || (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'));
    });
}

QString encodeUnlessPlain(const QString& text)
{
    return onlyLettersAndDigits(text) ? text : bsHelper::UrlEncode(text);
}

} // namespace

namespace {

// The values stored under a gateway's settings key. Its secret values are read all at once, from the settings store
// or the keyring, by the driver that finds this lookup behind its own.
struct StoredLookup
{
    QString key;
    // Each call asks the settings store afresh, with an empty default, under the full key built by
    // StoredValues.
    QString operator()(const QString& name) const { return varnok::reg_GetSettingString(key, name, QString()); }
};

} // namespace

GatewayDriver::GatewayDriver(const SettingLookup& value, Profile profile) : mProfile(std::move(profile)), mLookup(value)
{
    // Plain values are taken here, while the lookup is kept in mLookup for the later secret read.
    ReadSettings(value);
}

SettingLookup GatewayDriver::StoredValues(const QString& subkey)
{
    // e.g. subkey "24X" gives the program's main key, a backslash and "24X"; the StoredLookup type
    // is what ReadSecrets later tests for to go to the keyring.
    return StoredLookup{clsSettings::MainKey() + QLatin1Char('\\') + subkey};
}

void GatewayDriver::ReadSettings(const SettingLookup& value)
{
    // URL and Account come first, then Port for profiles that have one, then each non-secret extra
    // setting; secrets are left to ReadSecrets.
    QStringList names{QStringLiteral("URL"), QStringLiteral("Account")};
    if (mProfile.hasPort) {
        names.append(QStringLiteral("Port"));
    }
    for (const Setting& setting : mProfile.settings) {
        if (!setting.secret) {
            names.append(setting.name);
        }
    }
    for (const QString& name : std::as_const(names)) {
        mValues.insert(name, value(name));
    }
    mServer = bsHelper::ParseServiceUrl(mValues.value(QStringLiteral("URL")));
    mStrPath = mServer.path;
    // The root path keeps its "/": a request target is never empty.
    if (mProfile.pathRule == PathRule::Strip && mStrPath.size() > 1) {
        // e.g. "/api/send/" becomes "/api/send" under Strip.
        mStrPath = bsHelper::FixTrailingSlash(mStrPath, false);
    }
    mStrAccount = mValues.value(QStringLiteral("Account"));
    mLngPort = bsHelper::LeadingInteger(mValues.value(QStringLiteral("Port")));
}

void GatewayDriver::ReadSecrets() const
{
    // Only a read that ended with the keyring Open sets this flag (below), so any other state
    // reads again on the next call.
    if (mBolSecretsRead) {
        return;
    }
    const QStringList names = SecretNames();
    bsHelper::SecretTexts secrets;
    // Non-null only when the lookup wraps a StoredLookup, as StoredValues makes.
    if (const auto* stored = mLookup.target<StoredLookup>()) {
        secrets = bsHelper::ReadSecretTexts(stored->key, names);
    } else {
        // Values handed over as they are, by a test or a fuzz target: no keyring is asked.
        for (const QString& name : names) {
            secrets.texts.insert(name, mLookup(name));
        }
    }
    // A value the keyring could not give counts as missing: nothing goes out with an empty password.
    for (const QString& name : names) {
        mValues.insert(name, secrets.texts.value(name));
    }
    mStrLogin = mValues.value(QStringLiteral("Login"));
    // When no keyring state is reported, as on the direct path, the read counts as Open and is
    // kept.
    mKeyring = secrets.keyring.value_or(Keyring::State::Open);
    mBolSecretsRead = mKeyring == Keyring::State::Open;
    // Setup is judged on mValues, which now hold plain and secret values alike, through the same
    // rules MissingSettings applies to any lookup.
    mBolNeedSetup = !MissingSettings([this](const QString& name) { return mValues.value(name); }).isEmpty();
}

QStringList GatewayDriver::SecretNames() const
{
    QStringList names{QStringLiteral("Login")};
    for (const Setting& setting : mProfile.settings) {
        if (setting.secret) {
            names.append(setting.name);
        }
    }
    return names;
}

bool GatewayDriver::NeedSetup() const
{
    ReadSecrets();
    return mBolNeedSetup;
}

QStringList GatewayDriver::MissingSettings(const SettingLookup& value) const
{
    QStringList missing;
    const bsHelper::ServiceUrl server = bsHelper::ParseServiceUrl(value(QStringLiteral("URL")));
    // A default URL whose placeholder host was never replaced is not set up either.
    if (server.host.isEmpty() || bsHelper::IsPlaceholderHost(server.hostName)) {
        missing.append(QStringLiteral("URL"));
    }
    // A Port whose leading integer is 0 counts as missing.
    if (mProfile.hasPort && bsHelper::LeadingInteger(value(QStringLiteral("Port"))) == 0) {
        missing.append(QStringLiteral("Port"));
    }
    // Account and Login are needed by every driver, whatever its profile.
    for (const QString& name : {QStringLiteral("Account"), QStringLiteral("Login")}) {
        if (value(name).isEmpty()) {
            missing.append(name);
        }
    }
    for (const Setting& setting : mProfile.settings) {
        if (setting.required && value(setting.name).isEmpty()) {
            missing.append(setting.name);
        }
    }
    return missing;
}

RequestText GatewayDriver::Value(const QString& name) const
{
    const auto declared = std::find_if(mProfile.settings.begin(), mProfile.settings.end(),
                                       [&name](const Setting& setting) { return setting.name == name; });
    // In release builds the assertion is gone and such a name gives its stored value unmarked, or
    // empty.
    Q_ASSERT_X(declared != mProfile.settings.end(), "GatewayDriver::Value", "setting not in the profile");
    const QString value = mValues.value(name);
    return declared != mProfile.settings.end() && declared->secret ? RequestText::Secret(value) : RequestText(value);
}

RequestText GatewayDriver::OptionalSender(const char* key) const
{
    const RequestText sender = Value(QStringLiteral("Sender"));
    // e.g. key "&VON=" and sender "Shop" give "&VON=Shop"; an empty sender adds nothing, not even
    // the key.
    return sender.isEmpty() ? RequestText() : key + sender.encoded(bsHelper::UrlEncode);
}

bool GatewayDriver::SendSMS(const QString& pStrRecipientNo, const QString& pStrText, bool pBolConfirmationWanted)
{
    // SendSMS and SendManySms call each other by send style: a OneRequest profile turns one number
    // into a list of one, a PerRecipient profile loops SendManySms over SendSMS, which sends
    // directly, so neither recurses without end.
    if (mProfile.sendStyle == SendStyle::OneRequest) {
        return SendManySms({pStrRecipientNo}, pStrText, pBolConfirmationWanted);
    }
    return SendOneRequest({pStrRecipientNo}, pStrText);
}

bool GatewayDriver::SendManySms(const QStringList& pStrRecipientNo, const QString& pStrText,
                                bool pBolConfirmationWanted)
{
    if (mProfile.sendStyle == SendStyle::OneRequest) {
        return SendOneRequest(pStrRecipientNo, pStrText);
    }
    // Stops at the first refused number, so LastMessage tells about that one.
    for (const QString& number : pStrRecipientNo) {
        if (!SendSMS(number, pStrText, pBolConfirmationWanted)) {
            return false;
        }
    }
    return true;
}

void GatewayDriver::CancelSend()
{
    // Has an effect only while Communicate runs; otherwise the pointer is null and the cancel is
    // dropped.
    if (mRunningExchange) {
        mRunningExchange->Cancel();
    }
}

bool GatewayDriver::SendOneRequest(const QStringList& recipients, const QString& text)
{
    // Cleared first, so a refusal below never shows the message of an earlier send.
    mStrLastMessage.clear();
    mBolCancelled = false;
    ReadSecrets();
    // The keyring may hold the password: without its answer the gateway is not taken for one that needs setup.
    if (mKeyring == Keyring::State::NoAnswer) {
        mStrLastMessage = bsHelper::KeyringStateText(mKeyring);
        return false;
    }
    if (mBolNeedSetup) {
        mStrLastMessage = bsLanguage::GetText(Msg::SetupFirst);
        return false;
    }
    QStringList numbers;
    for (const QString& recipient : recipients) {
        // Without the global settings no country code is passed.
        numbers.append(bsHelper::NormalizePhoneNumber(recipient, Settings ? Settings->CountryCode() : QString()));
    }
    return SendRequest(BuildRequest(numbers, text));
}

RequestText GatewayDriver::BuildRequest(const QStringList& numbers, const QString& text) const
{
    ReadSecrets();
    const Content content = Compose(numbers, text);
    // The query follows the path directly, e.g. "/send" and "?User=a" give "/send?User=a"; a
    // driver that fills only the body targets the bare path.
    const RequestText target = mStrPath + content.query;
    switch (mProfile.head) {
    case Head::BasicAuthGet:
        // Only this head carries account and password in the head, which is why SecretValues also
        // lists their Base64 pair.
        return RequestFraming::BasicAuthGet(mServer.host, target, mStrAccount, mStrLogin);
    case Head::HostFirstGet:
        return RequestFraming::HostFirstGet(mServer.host, target);
    case Head::XmlPost:
        return RequestFraming::XmlPost(mServer.host, target, content.body);
    case Head::FormPost:
        return RequestFraming::FormPost(mServer.host, target, content.body);
    case Head::StandardGet:
        break;
    }
    return RequestFraming::StandardGet(mServer.host, target);
}

bool GatewayDriver::SendRequest(const RequestText& request)
{
    QString answer;
    {
        std::unique_ptr<Exchange> communication;
        try {
            communication = Exchange::Create(ExchangeLogFiles::Instance());
        } catch (const ProgramError& error) {
            // Without the network library nothing goes out: the send fails, says why, and is logged as such.
            bsLogFile::LogError(QStringLiteral("GatewayDriver:SendRequest"), false);
            mStrLastMessage = error.Description();
            return false;
        }
        // The request's secret spans and the secret values reach the exchange before Communicate
        // runs.
        communication->setRequestSecrets(request.secretRanges());
        communication->setSecrets(SecretValues());
        bsHelper::ServiceUrl server = mServer;
        // The Port setting, where the provider has one, wins over the URL's.
        if (mProfile.hasPort) {
            server.port = mLngPort;
        }
        // The guard is declared after communication, so it clears the pointer first on leaving the
        // block and CancelSend never reaches a destroyed exchange.
        mRunningExchange = communication.get();
        const auto finished = qScopeGuard([this] { mRunningExchange = nullptr; });
        const int result = communication->Communicate(server, request.text(), mProfile.responseType);
        if (result != Exchange::COMM_OK) {
            // WasCancelled is true only for the cancelled code; other failures leave it false.
            mBolCancelled = result == Exchange::COMM_CANCELLED;
            mStrLastMessage = messageFor(result);
            return false;
        }
        answer = communication->ServerAnswer();
    }
    // An empty answer fails with no message, since mStrLastMessage was cleared at the start of the
    // send.
    if (answer.isEmpty()) {
        return false;
    }
    const Verdict verdict = JudgeAnswer(answer);
    mStrLastMessage = verdict.message;
    return verdict.accepted;
}

GatewayDriver::Verdict GatewayDriver::JudgeAnswer(const QString& answer) const
{
    QString code;
    QString statusText;
    bsHelper::ParseStatusLine(answer, code, statusText);
    // e.g. "HTTP/1.1 404 Not Found" gives code "404", so Judge is not asked and the message is
    // message 35 with the parsed status text.
    Verdict verdict = code == QStringLiteral("200") ? Judge(answer) : Verdict{false, ServerResponse() + statusText};
    // A gateway may echo the access data; the outcome is shown and logged, so they are masked there too.
    verdict.message = bsHelper::MaskEchoes(verdict.message, SecretValues());
    return verdict;
}

QStringList GatewayDriver::SecretValues() const
{
    ReadSecrets();
    // Login is listed even when empty; removeAll below drops empty entries.
    QStringList values{mStrLogin};
    for (const Setting& setting : mProfile.settings) {
        if (setting.secret) {
            values.append(mValues.value(setting.name));
        }
    }
    if (mProfile.head == Head::BasicAuthGet) {
        // e.g. account "a" and password "b" add the Base64 of "a:b", as the Basic authorisation
        // sends it.
        values.append(bsHelper::Base64Encode(mStrAccount + QLatin1Char(':') + mStrLogin));
    }
    values.removeAll(QString());
    // A document may carry a secret XML-escaped and then URL-encoded as a whole; an echo of that form is found
    // through the escaped text. Shorter secrets stay unsearched, as everywhere.
    for (qsizetype i = 0, count = values.size(); i < count; ++i) {
        const QString escaped = bsHelper::XmlEscape(values.at(i));
        // e.g. "pa&ss1234", if long enough, also adds "pa&amp;ss1234"; a value that escaping
        // leaves unchanged adds nothing.
        if (values.at(i).size() >= bsHelper::MinEchoLength && escaped != values.at(i)) {
            values.append(escaped);
        }
    }
    return values;
}

RequestText GatewayDriver::AsStored(const RequestText& value)
{
    return value.encoded(encodeUnlessPlain);
}

QString GatewayDriver::PlusNumber(const QString& number)
{
    return bsHelper::UrlEncode(QLatin1Char('+') + ShortNumber(number));
}

QString GatewayDriver::UnexpectedAnswer()
{
    return bsLanguage::GetText(Msg::UnexpectedAnswer);
}

QString GatewayDriver::ServerResponse()
{
    return bsLanguage::GetText(Msg::ServerResponse);
}

QString GatewayDriver::SentSuccessfully()
{
    return bsLanguage::GetText(Msg::SentSuccessfully);
}

QString GatewayDriver::ServerResponseWith(const QString& text)
{
    return ServerResponse() + QStringLiteral("\r\n") + text;
}

GatewayDriver::Verdict GatewayDriver::SentOrRefused(bool accepted, const QString& said)
{
    return {.accepted = accepted, .message = accepted ? SentSuccessfully() : ServerResponseWith(said)};
}

bool GatewayDriver::MentionsError(const QString& text)
{
    // Upper-casing makes "Error" and "error" match too; any word holding it, such as "NOERROR",
    // matches as well.
    return text.toUpper().contains(QStringLiteral("ERROR"));
}
