#pragma once
// 24X: one GET per recipient; an answer beginning with a number other than 0 is a refusal with that
// error number.

#include "core/drivers/GatewayDriver.h"

class GW24xCom : public GatewayDriver
{
public:
    explicit GW24xCom(const SettingLookup& values);

protected:
    Content Compose(const QStringList& numbers, const QString& text) const override;
    Verdict Judge(const QString& answer) const override;
};
