#pragma once
// The one table of gateways: the number stored in the "Interface" setting, the label shown in the setup dialog,
// the driver it creates, the setup panel that edits its access data and the settings subkey that holds them.

#include "core/drivers/GatewayDriver.h"
#include "core/gateways/iSMSGateWay.h"

#include <QString>
#include <memory>
#include <span>

class clsSettings;

struct GatewayEntry
{
    qint32 number;
    QString label;
    // Creates the driver from the values of its subkey.
    std::unique_ptr<iSMSGateWay> (*create)(const SettingLookup& values);
    QString panelId;
    // Below the program's key; empty for the null gateway, which keeps no settings.
    QString subkey;
};

namespace GatewayCatalogue {

constexpr qint32 NullGateway = 0;
constexpr qint32 LastGateway = 22;

std::span<const GatewayEntry> Entries();
// The row of a number from 0 to 22, or nullptr.
const GatewayEntry* Find(qint32 number);
// A new driver of a row, from the values stored under the row's subkey; nullptr outside 0 to 22.
std::unique_ptr<iSMSGateWay> Create(qint32 number);
// The driver of the "Interface" setting; a number outside the table resets the setting to 0 in memory only and
// gives the null gateway.
std::unique_ptr<iSMSGateWay> CreateConfigured(clsSettings& settings);

} // namespace GatewayCatalogue
