#pragma once
// HSLSMS: one form-style body for all recipients under the text/xml head, sent to the port of the "Port" setting;
// the text goes as character references. An answer whose HTML body text holds "FAIL" is a refusal.

#include "core/drivers/GatewayDriver.h"

class gwHslSMScom : public GatewayDriver
{
public:
    explicit gwHslSMScom(const SettingLookup& values);

protected:
    Content Compose(const QStringList& numbers, const QString& text) const override;
    Verdict Judge(const QString& answer) const override;
};
