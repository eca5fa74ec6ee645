#pragma once
// STANDINGWAVE: one form post for all recipients; every answer with status "200" is an acceptance.

#include "core/drivers/GatewayDriver.h"

class gwStandingWaveCoUk : public GatewayDriver
{
public:
    explicit gwStandingWaveCoUk(const SettingLookup& values);

protected:
    Content Compose(const QStringList& numbers, const QString& text) const override;
    Verdict Judge(const QString& answer) const override;
};
