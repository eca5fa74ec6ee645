#pragma once
// WEKAY: one GET per recipient, the only provider that takes account and password URL-encoded; a body
// mentioning "error" in any letter case is a refusal, explained by the answer's HTML body.

#include "core/drivers/GatewayDriver.h"

class clsGWWekayCom : public GatewayDriver
{
public:
    explicit clsGWWekayCom(const SettingLookup& values);

protected:
    Content Compose(const QStringList& numbers, const QString& text) const override;
    Verdict Judge(const QString& answer) const override;
};
