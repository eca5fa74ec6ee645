#pragma once
// TEAMMESSAGE: one GET per recipient with the Host line first, for a team and a sender that both must be
// set; the message went out when the answer's HTML body holds "+1 :OK".

#include "core/drivers/GatewayDriver.h"

class gwTeamMessageDe : public GatewayDriver
{
public:
    explicit gwTeamMessageDe(const SettingLookup& values);

protected:
    Content Compose(const QStringList& numbers, const QString& text) const override;
    Verdict Judge(const QString& answer) const override;
};
