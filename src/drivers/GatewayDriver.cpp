#include "drivers/GatewayDriver.h"

#include "app/LeadingNumber.h"
#include "app/bsLanguage.h"
#include "app/clsSettings.h"
#include "app/globals.h"
#include "app/varnokbinding.h"
#include "transport/Encoders.h"
#include "transport/HttpHelpers.h"
#include "transport/PhoneNumber.h"
#include "transport/SecretMask.h"
#include "transport/ServiceUrl.h"

namespace {

const QString CrLf = QStringLiteral("\r\n");

} // namespace

GatewayDriver::GatewayDriver(Profile profile) : mProfile(std::move(profile))
{
    const bsHelper::ServiceUrl url = bsHelper::ParseServiceUrl(ReadSetting(QStringLiteral("URL")));
    mStrHost = url.host;
    mStrPath = url.path;
    mBolUseTls = url.tls;
    // The root path keeps its "/": a request target is never empty.
    if (mProfile.pathRule == PathRule::Strip && mStrPath.size() > 1) {
        mStrPath = bsHelper::FixTrailingSlash(mStrPath, false);
    }
    mStrAccount = ReadSetting(QStringLiteral("Account"));
    mStrLogin = ReadSetting(QStringLiteral("Login"));
    mBolNeedSetup = mStrHost.isEmpty() || mStrAccount.isEmpty() || mStrLogin.isEmpty();
    if (mProfile.hasPort) {
        mLngPort = bsHelper::LeadingInteger(ReadSetting(QStringLiteral("Port")));
        mBolNeedSetup = mBolNeedSetup || mLngPort == 0;
    }
}

QString GatewayDriver::ReadSetting(const QString& name) const
{
    return varnok::reg_GetSettingString(clsSettings::MainKey() + QLatin1Char('\\') + mProfile.subkey, name, QString());
}

void GatewayDriver::RequireSetting(const QString& value)
{
    mBolNeedSetup = mBolNeedSetup || value.isEmpty();
}

bool GatewayDriver::SendSMS(const QString& pStrRecipientNo, const QString& pStrText, bool pBolConfirmationWanted)
{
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

bool GatewayDriver::SendOneRequest(const QStringList& recipients, const QString& text)
{
    mStrLastMessage.clear();
    if (mBolNeedSetup) {
        mStrLastMessage = bsLanguage::GetText(30);
        return false;
    }
    QStringList numbers;
    for (const QString& recipient : recipients) {
        numbers.append(bsHelper::NormalizePhoneNumber(recipient, Settings ? Settings->CountryCode() : QString()));
    }
    return SendRequest(BuildRequest(Query(numbers, text)));
}

bool GatewayDriver::SendRequest(const QString& request)
{
    QString answer;
    {
        clsIPCommunication communication;
        if (mProfile.hasPort) {
            communication.setPort(mLngPort);
        }
        communication.setTls(mBolUseTls);
        communication.setSecrets(Secrets());
        switch (communication.Communicate(mStrHost, request, mProfile.responseType)) {
        case clsIPCommunication::COMM_OK:
            answer = communication.ServerAnswer();
            break;
        case clsIPCommunication::COMM_NO_CONNECTION:
            mStrLastMessage = bsLanguage::GetText(31);
            break;
        case clsIPCommunication::COMM_SEND_FAILED:
            mStrLastMessage = bsLanguage::GetText(32);
            break;
        default:
            mStrLastMessage = bsLanguage::GetText(33);
            break;
        }
    }
    if (answer.isEmpty()) {
        return false;
    }
    QString code;
    QString statusText;
    bsHelper::ParseStatusLine(answer, code, statusText);
    bool accepted = false;
    if (code == QStringLiteral("200")) {
        accepted = JudgeAnswer(answer);
    } else {
        mStrLastMessage = ServerResponse() + statusText;
    }
    // A gateway may echo the access data; the outcome is shown and logged, so they are masked there too.
    mStrLastMessage = bsHelper::MaskEchoes(mStrLastMessage, Secrets());
    return accepted;
}

QString GatewayDriver::StandardGet(const QString& target) const
{
    return QStringLiteral("GET ") + target + QStringLiteral(" HTTP/1.0") + CrLf + bsHelper::UserAgent() + CrLf +
           QStringLiteral("Accept: text/plain, text/html") + CrLf + QStringLiteral("Host: ") + mStrHost + CrLf + CrLf;
}

QStringList GatewayDriver::Secrets() const
{
    QStringList secrets;
    for (const QString& value : SecretValues()) {
        if (!value.isEmpty()) {
            secrets << value << bsHelper::UrlEncode(value) << bsHelper::CharRefEncode(value);
        }
    }
    secrets.removeDuplicates();
    return secrets;
}

QString GatewayDriver::ServerResponse()
{
    return bsLanguage::GetText(35);
}
