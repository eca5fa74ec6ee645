#pragma once
// MASSENVERSAND: one GET per recipient; a body mentioning "error" in any letter case is a refusal.

#include "core/drivers/GatewayDriver.h"

class clsGWMassenversandDE : public GatewayDriver
{
public:
    explicit clsGWMassenversandDE(const SettingLookup& values);

protected:
    Content Compose(const QStringList& numbers, const QString& text) const override;
    Verdict Judge(const QString& answer) const override;
};
