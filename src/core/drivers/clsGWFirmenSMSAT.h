#pragma once
// FIRMENSMS: one GET for all recipients, their numbers joined by ";"; an answer beginning "ERROR:" is a
// refusal whose two-digit code the provider's German result table explains.

#include "core/drivers/GatewayDriver.h"

class clsGWFirmenSMSAT : public GatewayDriver
{
public:
    explicit clsGWFirmenSMSAT(const SettingLookup& values);

protected:
    Content Compose(const QStringList& numbers, const QString& text) const override;
    Verdict Judge(const QString& answer) const override;
};
