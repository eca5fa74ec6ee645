#pragma once
// ECALL: one GET per recipient; the answer is a tab-separated "ResultPage" line whose second field holds
// the result code (0: sent) and whose third the provider's explanation.

#include "core/drivers/GatewayDriver.h"

class clsGWECallCH : public GatewayDriver
{
public:
    explicit clsGWECallCH(const SettingLookup& values);

protected:
    Content Compose(const QStringList& numbers, const QString& text) const override;
    Verdict Judge(const QString& answer) const override;
};
