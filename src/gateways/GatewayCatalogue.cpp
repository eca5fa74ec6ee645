#include "gateways/GatewayCatalogue.h"

#include "app/clsSettings.h"
#include "drivers/clsGWClickatellCom.h"
#include "gateways/GWNoGateway.h"

#include <array>
#include <type_traits>

namespace {

// A driver reads its access data from the subkey of its row; the null gateway keeps none.
template <typename Driver> std::unique_ptr<iSMSGateWay> create(const QString& subkey)
{
    if constexpr (std::is_constructible_v<Driver, const QString&>) {
        return std::make_unique<Driver>(subkey);
    } else {
        return std::make_unique<Driver>();
    }
}

// Providers whose driver is not built yet send nothing.
constexpr auto notYetBuilt = create<GWNoGateway>;

QString panel(const char* name)
{
    return QStringLiteral("Pelmora.") + QLatin1String(name);
}

const std::array<GatewayEntry, 23>& table()
{
    static const std::array<GatewayEntry, 23> entries = {{
        {0, QStringLiteral(" Dummy"), create<GWNoGateway>, panel("ctrSetupGWNoGateway"), QString()},
        {1, QStringLiteral("SMSAT"), notYetBuilt, panel("ctrSetupGWSMSAT"), QStringLiteral("SMSAT")},
        {2, QStringLiteral("FIRMENSMS"), notYetBuilt, panel("ctrSetupGWFirmenSMSAT"), QStringLiteral("FIRMENSMS")},
        {3, QStringLiteral("EDIS"), notYetBuilt, panel("ctrSetupGWEdisAT"), QStringLiteral("EDIS")},
        {4, QStringLiteral("MASSENVERSAND"), notYetBuilt, panel("ctrGWMassenversandDE"),
         QStringLiteral("MASSENVERSAND")},
        {5, QStringLiteral("SERIENSMS"), notYetBuilt, panel("ctrSerienSMSDE"), QStringLiteral("SERIENSMS")},
        {6, QStringLiteral("FITSMS"), notYetBuilt, panel("ctrFitSMSDE"), QStringLiteral("FITSMS")},
        {7, QStringLiteral("TOPCONCEPTS"), notYetBuilt, panel("ctrTopConceptsDe"), QStringLiteral("TOPCONCEPTS")},
        {8, QStringLiteral("WEKAY"), notYetBuilt, panel("ctrWekayCom"), QStringLiteral("WEKAY")},
        {9, QStringLiteral("SMSCREATOR"), notYetBuilt, panel("ctrSMSCreatorDE"), QStringLiteral("SMSCREATOR")},
        {10, QStringLiteral("ECALL"), notYetBuilt, panel("ctrECAllCH"), QStringLiteral("ECALL")},
        {11, QStringLiteral("ASPSMS"), notYetBuilt, panel("ctrASPSMSCOM"), QStringLiteral("ASPSMS")},
        // Forwards to the driver of row 11 (Create(11)), so it shares that panel and subkey.
        {12, QStringLiteral("SKYTE"), notYetBuilt, panel("ctrASPSMSCOM"), QStringLiteral("ASPSMS")},
        {13, QStringLiteral("CLICKATELL"), create<clsGWClickatellCom>, panel("ctrClickatellCom"),
         QStringLiteral("CLICKATELL")},
        {14, QStringLiteral("SMSHOSTING"), notYetBuilt, panel("ctrSMSHostingIT"), QStringLiteral("SMSHOSTING")},
        {15, QStringLiteral("SMSITALY"), notYetBuilt, panel("ctrSMSItalyCom"), QStringLiteral("SMSITALY")},
        {16, QStringLiteral("24X"), notYetBuilt, panel("ctr24xCom"), QStringLiteral("24X")},
        {17, QStringLiteral("HSLSMS"), notYetBuilt, panel("ctrhslsmscom"), QStringLiteral("HSLSMS")},
        {18, QStringLiteral("TEAMMESSAGE"), notYetBuilt, panel("ctrTeamMessageDe"), QStringLiteral("TEAMMESSAGE")},
        {19, QStringLiteral("STANDINGWAVE"), notYetBuilt, panel("ctrStandingWaveCoUk"), QStringLiteral("STANDINGWAVE")},
        {20, QStringLiteral("WEB-2-SMS"), notYetBuilt, panel("ctrWeb_2_SmsDe"), QStringLiteral("WEB-2-SMS")},
        {21, QStringLiteral("HTTPTEXT"), notYetBuilt, panel("ctrHttpTextCom"), QStringLiteral("HTTPTEXT")},
        {22, QStringLiteral("VFIRST"), notYetBuilt, panel("ctrVFirstCom"), QStringLiteral("VFIRST")},
    }};
    return entries;
}

} // namespace

namespace GatewayCatalogue {

std::span<const GatewayEntry> Entries()
{
    return table();
}

const GatewayEntry* Find(qint32 number)
{
    if (number < NullGateway || number > LastGateway) {
        return nullptr;
    }
    return &table()[static_cast<std::size_t>(number)];
}

std::unique_ptr<iSMSGateWay> Create(qint32 number)
{
    const GatewayEntry* entry = Find(number);
    return entry == nullptr ? nullptr : entry->create(entry->subkey);
}

std::unique_ptr<iSMSGateWay> CreateConfigured(clsSettings& settings)
{
    if (Find(settings.Interface()) == nullptr) {
        settings.setInterface(NullGateway);
    }
    return Create(settings.Interface());
}

} // namespace GatewayCatalogue
