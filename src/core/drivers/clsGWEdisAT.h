#pragma once
// EDIS: one GET per recipient with the access data in the query; a body holding "ERROR" is a refusal, and
// the answer's headings are what the user sees.

#include "core/drivers/GatewayDriver.h"

class clsGWEdisAT : public GatewayDriver
{
public:
    explicit clsGWEdisAT(const SettingLookup& values);

protected:
    Content Compose(const QStringList& numbers, const QString& text) const override;
    Verdict Judge(const QString& answer) const override;
};
