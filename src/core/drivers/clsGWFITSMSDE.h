#pragma once
// FITSMS: one GET per recipient; a "<result>ERROR</result>" answer is a refusal, explained by its
// "<error>" line.

#include "core/drivers/GatewayDriver.h"

class clsGWFITSMSDE : public GatewayDriver
{
public:
    explicit clsGWFITSMSDE(const SettingLookup& values);

protected:
    Content Compose(const QStringList& numbers, const QString& text) const override;
    Verdict Judge(const QString& answer) const override;
};
