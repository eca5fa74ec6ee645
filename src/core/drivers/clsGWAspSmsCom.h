#pragma once
// ASPSMS: one XML document for all recipients, posted as text/xml to the port of the "Port" setting, with every
// value written as character references; an answer whose ErrorCode is 1 is an acceptance.

#include "core/drivers/GatewayDriver.h"

class clsGWAspSmsCom : public GatewayDriver
{
public:
    explicit clsGWAspSmsCom(const SettingLookup& values);

protected:
    Content Compose(const QStringList& numbers, const QString& text) const override;
    Verdict Judge(const QString& answer) const override;
};
