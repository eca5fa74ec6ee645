#pragma once
// SKYTE has no protocol of its own: every send goes through an ASPSMS driver made from its values, which are the
// ASPSMS access data (the catalogue gives both rows one subkey). Only the provider's own name and home page are its
// own.

#include "core/drivers/GatewayDriver.h"
#include "core/gateways/iSMSGateWay.h"

#include <memory>

class clsGWSkyTeCH : public iSMSGateWay
{
public:
    explicit clsGWSkyTeCH(const SettingLookup& values);
    clsGWSkyTeCH(const clsGWSkyTeCH&) = delete;
    clsGWSkyTeCH& operator=(const clsGWSkyTeCH&) = delete;

    bool SendManySms(const QStringList& pStrRecipientNo, const QString& pStrText, bool pBolConfirmationWanted) override;
    bool SendSMS(const QString& pStrRecipientNo, const QString& pStrText, bool pBolConfirmationWanted) override;
    QString Name() const override;
    bool NeedSetup() const override;
    QStringList MissingSettings(const SettingLookup& value) const override;
    bool GetConfirmationEnabled() const override;
    QString LastMessage() const override;
    QString HomePage() const override;
    void CancelSend() override;
    bool WasCancelled() const override;

private:
    std::unique_ptr<iSMSGateWay> mGateway;
};
