#pragma once
// CLICKATELL: one GET per recipient with the access data in the query; an answer body holding "ERR: " is a refusal.

#include "core/drivers/GatewayDriver.h"

class clsGWClickatellCom : public GatewayDriver
{
public:
    explicit clsGWClickatellCom(const SettingLookup& values);

protected:
    Content Compose(const QStringList& numbers, const QString& text) const override;
    Verdict Judge(const QString& answer) const override;
};
