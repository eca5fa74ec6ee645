/*
 * Implements the gateway interface with no provider behind it: no setting is ever missing,
 * confirmation is off, nothing can be cancelled, and every send fails, leaving its reason for
 * LastMessage.
 */
#pragma once
// The null gateway: sends nothing and says so.

#include "core/gateways/iSMSGateWay.h"

class GWNoGateway : public iSMSGateWay
{
public:
    bool SendManySms(const QStringList& pStrRecipientNo, const QString& pStrText, bool pBolConfirmationWanted) override;
    bool SendSMS(const QString& pStrRecipientNo, const QString& pStrText, bool pBolConfirmationWanted) override;
    QString Name() const override;
    bool NeedSetup() const override { return false; }
    QStringList MissingSettings(const SettingLookup&) const override { return {}; }
    bool GetConfirmationEnabled() const override { return false; }
    QString LastMessage() const override { return mStrLastMessage; }
    QString HomePage() const override;
    // Nothing ever waits here.
    void CancelSend() override {}
    bool WasCancelled() const override { return false; }

private:
    bool Refuse();

    // Empty until the first send, then the refusal text.
    QString mStrLastMessage;
};
