#include "drivers/GatewayDriver.h"

#include "app/LeadingNumber.h"
#include "app/bsLanguage.h"
#include "app/clsSettings.h"
#include "app/varnokbinding.h"
#include "transport/Encoders.h"
#include "transport/HttpHelpers.h"
#include "transport/PhoneNumber.h"
#include "transport/clsIPCommunication.h"

namespace {

const QString PortValue = QStringLiteral("Port");
const QString LoginValue = QStringLiteral("Login");
const QString CrLf = QStringLiteral("\r\n");

} // namespace

GatewayDriver::GatewayDriver(Profile profile) : mProfile(std::move(profile))
{
    ReadSettings();
}

void GatewayDriver::ReadSettings()
{
    const QString key = clsSettings::MainKey() + QLatin1Char('\\') + mProfile.subkey;
    const auto read = [&key](const QString& name) { return varnok::reg_GetSettingString(key, name, QString()); };

    const QString url = read(QStringLiteral("URL"));
    bsHelper::SplitUrl(url, mStrHost, mStrPath);
    if (mProfile.pathRule != PathRule::Keep) {
        mStrPath = bsHelper::FixTrailingSlash(mStrPath, mProfile.pathRule == PathRule::Force);
    }
    mBolUseTls = url.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
    mStrAccount = read(QStringLiteral("Account"));
    mStrLogin = read(LoginValue);
    for (const QString& name : std::as_const(mProfile.extraValues)) {
        mSettings.insert(name, read(name));
    }
    mLngPort = bsHelper::LeadingInteger(Setting(PortValue));

    mBolNeedSetup = mStrHost.isEmpty() || mStrAccount.isEmpty() || mStrLogin.isEmpty();
    for (const QString& name : std::as_const(mProfile.requiredValues)) {
        mBolNeedSetup = mBolNeedSetup || (name == PortValue ? mLngPort == 0 : Setting(name).isEmpty());
    }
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
        numbers.append(bsHelper::NormalizePhoneNumber(recipient));
    }
    return SendRequest(BuildRequest(numbers, text));
}

bool GatewayDriver::SendRequest(const QString& request)
{
    QString answer;
    {
        clsIPCommunication communication;
        if (mProfile.extraValues.contains(PortValue)) {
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
    if (code != QStringLiteral("200")) {
        mStrLastMessage = ServerResponse() + statusText;
        return false;
    }
    return JudgeAnswer(answer);
}

QString GatewayDriver::StandardGet(const QString& target) const
{
    return QStringLiteral("GET ") + target + QStringLiteral(" HTTP/1.0") + CrLf + bsHelper::UserAgent() + CrLf +
           QStringLiteral("Accept: text/plain, text/html") + CrLf + QStringLiteral("Host: ") + mStrHost + CrLf + CrLf;
}

QStringList GatewayDriver::Secrets() const
{
    QStringList values{mStrLogin};
    for (const QString& name : std::as_const(mProfile.secretValues)) {
        values.append(Setting(name));
    }
    QStringList secrets;
    for (const QString& value : std::as_const(values)) {
        if (!value.isEmpty()) {
            secrets << value << bsHelper::UrlEncode(value) << bsHelper::CharRefEncode(value);
        }
    }
    secrets.removeDuplicates();
    return secrets;
}

QString GatewayDriver::PlusNumber(const QString& number)
{
    return bsHelper::UrlEncode(QLatin1Char('+') + ShortNumber(number));
}

QString GatewayDriver::ServerResponse()
{
    return bsLanguage::GetText(35);
}
