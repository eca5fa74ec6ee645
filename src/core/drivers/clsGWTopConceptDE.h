#pragma once
// TOPCONCEPTS: one GET per recipient with account and password in a Basic authorisation header, not in
// the query; a body mentioning "error" in any letter case is a refusal.

#include "core/drivers/GatewayDriver.h"

class clsGWTopConceptDE : public GatewayDriver
{
public:
    explicit clsGWTopConceptDE(const SettingLookup& values);

protected:
    Content Compose(const QStringList& numbers, const QString& text) const override;
    Verdict Judge(const QString& answer) const override;
};
