#pragma once
// HTTPTEXT: one GET per recipient; a body saying " not " in any letter case is a refusal.

#include "core/drivers/GatewayDriver.h"

class gwHttpTextCom : public GatewayDriver
{
public:
    explicit gwHttpTextCom(const SettingLookup& values);

protected:
    Content Compose(const QStringList& numbers, const QString& text) const override;
    Verdict Judge(const QString& answer) const override;
};
