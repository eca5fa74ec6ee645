#pragma once
// SMSITALY: one form post per recipient, answer read to its Content-Length; a body holding "-ERR " is a refusal.

#include "core/drivers/GatewayDriver.h"

class GWSmsItalyCom : public GatewayDriver
{
public:
    explicit GWSmsItalyCom(const SettingLookup& values);

protected:
    Content Compose(const QStringList& numbers, const QString& text) const override;
    Verdict Judge(const QString& answer) const override;
};
