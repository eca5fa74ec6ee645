#pragma once
// SMSCREATOR: one GET per recipient; a body mentioning "error" in any letter case is a refusal, explained
// by the words after the first "ERROR".

#include "core/drivers/GatewayDriver.h"

class clsGWSMSCreatorDE : public GatewayDriver
{
public:
    explicit clsGWSMSCreatorDE(const SettingLookup& values);

protected:
    Content Compose(const QStringList& numbers, const QString& text) const override;
    Verdict Judge(const QString& answer) const override;
};
