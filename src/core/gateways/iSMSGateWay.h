#pragma once
// What every gateway driver offers: the rest of the program never knows which provider is configured.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The text of a gateway setting by its value name, as a driver reads it from its subkey.
using SettingLookup = std::function<QString(const QString& valueName)>;

class iSMSGateWay
{
public:
    virtual ~iSMSGateWay() = default;

    // True when the message was accepted for every recipient.
    virtual bool SendManySms(const QStringList& pStrRecipientNo, const QString& pStrText,
                             bool pBolConfirmationWanted) = 0;
    // True when the message was accepted.
    virtual bool SendSMS(const QString& pStrRecipientNo, const QString& pStrText, bool pBolConfirmationWanted) = 0;
    virtual QString Name() const = 0;
    virtual bool NeedSetup() const = 0;
    // The value names that, holding these texts, would leave the gateway needing setup: a value it cannot send
    // without left empty, a URL without a usable host or still naming a placeholder host, a port of 0. NeedSetup
    // is this rule applied to the stored values.
    virtual QStringList MissingSettings(const SettingLookup& value) const = 0;
    virtual bool GetConfirmationEnabled() const = 0;
    virtual QString LastMessage() const = 0;
    virtual QString HomePage() const = 0;
    // Ends at once the wait of a send for its gateway; called from an event handler that runs during the send. The
    // send returns false and WasCancelled tells why. Does nothing when no send waits.
    virtual void CancelSend() = 0;
    // True when the last send ended because CancelSend ended its wait: the provider may still deliver it.
    virtual bool WasCancelled() const = 0;
};

// The program's one driver, created at start from the Interface setting; empty when that failed.
extern std::unique_ptr<iSMSGateWay> Gateway;
