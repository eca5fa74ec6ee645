#pragma once
// SMSAT: one XML document for all recipients, posted as text/xml; the text travels as hexadecimal code page bytes,
// and the answer's "<Code>" element is looked up in the provider's table of German texts.

#include "core/drivers/GatewayDriver.h"

class clsGWSMSAT : public GatewayDriver
{
public:
    explicit clsGWSMSAT(const SettingLookup& values);

    // The text's code page bytes as two upper-case hexadecimal digits each: "Hi" gives "4869".
    static QString HexText(const QString& text);

protected:
    Content Compose(const QStringList& numbers, const QString& text) const override;
    Verdict Judge(const QString& answer) const override;
};
