#pragma once
// VFIRST: one XML document for all recipients, URL-encoded as a whole and posted as a form; an answer body holding
// "<ERROR" is a refusal.

#include "core/drivers/GatewayDriver.h"

class gwVFirstCom : public GatewayDriver
{
public:
    explicit gwVFirstCom(const SettingLookup& values);

protected:
    Content Compose(const QStringList& numbers, const QString& text) const override;
    Verdict Judge(const QString& answer) const override;
};
