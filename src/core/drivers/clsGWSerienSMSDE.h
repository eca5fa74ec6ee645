#pragma once
// SERIENSMS: one GET per recipient; the answer is a result code, explained by the provider's German
// result table, and only 200 means sent.

#include "core/drivers/GatewayDriver.h"

class clsGWSerienSMSDE : public GatewayDriver
{
public:
    explicit clsGWSerienSMSDE(const SettingLookup& values);

protected:
    Content Compose(const QStringList& numbers, const QString& text) const override;
    Verdict Judge(const QString& answer) const override;
};
