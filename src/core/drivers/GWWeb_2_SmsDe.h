#pragma once
// WEB-2-SMS: one GET per recipient; a body mentioning "error" in any letter case is a refusal.

#include "core/drivers/GatewayDriver.h"

class GWWeb_2_SmsDe : public GatewayDriver
{
public:
    explicit GWWeb_2_SmsDe(const SettingLookup& values);

protected:
    Content Compose(const QStringList& numbers, const QString& text) const override;
    Verdict Judge(const QString& answer) const override;
};
