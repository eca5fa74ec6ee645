#pragma once
// SMSHOSTING: one GET per recipient; the answer's "CODICE" element holds the result code (none or 0: sent)
// and its "DESCRIZIONE" element the explanation.

#include "core/drivers/GatewayDriver.h"

class gwSMSHostingIT : public GatewayDriver
{
public:
    explicit gwSMSHostingIT(const SettingLookup& values);

protected:
    Content Compose(const QStringList& numbers, const QString& text) const override;
    Verdict Judge(const QString& answer) const override;
};
