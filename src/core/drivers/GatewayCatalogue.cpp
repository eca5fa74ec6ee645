/*
 * Keeps every gateway as one row of number, label, factory, setup panel id and settings subkey,
 * and builds drivers from it. A row's index in the array equals its number, which lets Find index
 * it directly after a range check. Create reads the row's subkey through
 * GatewayDriver::StoredValues and hands that lookup to the row's factory; CreateConfigured first
 * sets an out-of-range "Interface" value to the null gateway, so it always returns a driver.
 */
#include "core/drivers/GatewayCatalogue.h"

#include "core/drivers/GW24xCom.h"
#include "core/drivers/GWSmsItalyCom.h"
#include "core/drivers/GWWeb_2_SmsDe.h"
#include "core/drivers/clsGWAspSmsCom.h"
#include "core/drivers/clsGWClickatellCom.h"
#include "core/drivers/clsGWECallCH.h"
#include "core/drivers/clsGWEdisAT.h"
#include "core/drivers/clsGWFITSMSDE.h"
#include "core/drivers/clsGWFirmenSMSAT.h"
#include "core/drivers/clsGWMassenversandDE.h"
#include "core/drivers/clsGWSMSAT.h"
#include "core/drivers/clsGWSMSCreatorDE.h"
#include "core/drivers/clsGWSerienSMSDE.h"
#include "core/drivers/clsGWSkyTeCH.h"
#include "core/drivers/clsGWTopConceptDE.h"
#include "core/drivers/clsGWWekayCom.h"
#include "core/drivers/gwHslSMScom.h"
#include "core/drivers/gwHttpTextCom.h"
#include "core/drivers/gwSMSHostingIT.h"
#include "core/drivers/gwStandingWaveCoUk.h"
#include "core/drivers/gwTeamMessageDe.h"
#include "core/drivers/gwVFirstCom.h"
#include "core/gateways/GWNoGateway.h"
#include "core/services/clsSettings.h"

#include <array>
#include <type_traits>

namespace {

// A driver reads its access data from the values of its row's subkey; the null gateway keeps none.
template <typename Driver> std::unique_ptr<iSMSGateWay> create(const SettingLookup& values)
{
    // Picked at compile time: a driver without a constructor taking the lookup is built with its
    // default one and the lookup goes unused.
    if constexpr (std::is_constructible_v<Driver, const SettingLookup&>) {
        return std::make_unique<Driver>(values);
    } else {
        return std::make_unique<Driver>();
    }
}

QString panel(const char* name)
{
    // Panel ids are the panel's name behind a fixed prefix, e.g. panel("ctr24xCom") ends in
    // ".ctr24xCom".
    return QStringLiteral("Pelmora.") + QLatin1String(name);
}

const std::array<GatewayEntry, 23>& table()
{
    // Row i must hold number i, from 0 to 22, because Find indexes by number; a new row goes at
    // the end, and the array size and LastGateway grow with it. Panel ids and subkeys may repeat,
    // as rows 11 and 12 show.
    static const std::array<GatewayEntry, 23> entries = {{
        {0, QStringLiteral(" Dummy"), create<GWNoGateway>, panel("ctrSetupGWNoGateway"), QString()},
        {1, QStringLiteral("SMSAT"), create<clsGWSMSAT>, panel("ctrSetupGWSMSAT"), QStringLiteral("SMSAT")},
        {2, QStringLiteral("FIRMENSMS"), create<clsGWFirmenSMSAT>, panel("ctrSetupGWFirmenSMSAT"),
         QStringLiteral("FIRMENSMS")},
        {3, QStringLiteral("EDIS"), create<clsGWEdisAT>, panel("ctrSetupGWEdisAT"), QStringLiteral("EDIS")},
        {4, QStringLiteral("MASSENVERSAND"), create<clsGWMassenversandDE>, panel("ctrGWMassenversandDE"),
         QStringLiteral("MASSENVERSAND")},
        {5, QStringLiteral("SERIENSMS"), create<clsGWSerienSMSDE>, panel("ctrSerienSMSDE"),
         QStringLiteral("SERIENSMS")},
        {6, QStringLiteral("FITSMS"), create<clsGWFITSMSDE>, panel("ctrFitSMSDE"), QStringLiteral("FITSMS")},
        {7, QStringLiteral("TOPCONCEPTS"), create<clsGWTopConceptDE>, panel("ctrTopConceptsDe"),
         QStringLiteral("TOPCONCEPTS")},
        {8, QStringLiteral("WEKAY"), create<clsGWWekayCom>, panel("ctrWekayCom"), QStringLiteral("WEKAY")},
        {9, QStringLiteral("SMSCREATOR"), create<clsGWSMSCreatorDE>, panel("ctrSMSCreatorDE"),
         QStringLiteral("SMSCREATOR")},
        {10, QStringLiteral("ECALL"), create<clsGWECallCH>, panel("ctrECAllCH"), QStringLiteral("ECALL")},
        {11, QStringLiteral("ASPSMS"), create<clsGWAspSmsCom>, panel("ctrASPSMSCOM"), QStringLiteral("ASPSMS")},
        // Forwards to a driver of row 11, so it shares that panel and subkey.
        {12, QStringLiteral("SKYTE"), create<clsGWSkyTeCH>, panel("ctrASPSMSCOM"), QStringLiteral("ASPSMS")},
        {13, QStringLiteral("CLICKATELL"), create<clsGWClickatellCom>, panel("ctrClickatellCom"),
         QStringLiteral("CLICKATELL")},
        {14, QStringLiteral("SMSHOSTING"), create<gwSMSHostingIT>, panel("ctrSMSHostingIT"),
         QStringLiteral("SMSHOSTING")},
        {15, QStringLiteral("SMSITALY"), create<GWSmsItalyCom>, panel("ctrSMSItalyCom"), QStringLiteral("SMSITALY")},
        {16, QStringLiteral("24X"), create<GW24xCom>, panel("ctr24xCom"), QStringLiteral("24X")},
        {17, QStringLiteral("HSLSMS"), create<gwHslSMScom>, panel("ctrhslsmscom"), QStringLiteral("HSLSMS")},
        {18, QStringLiteral("TEAMMESSAGE"), create<gwTeamMessageDe>, panel("ctrTeamMessageDe"),
         QStringLiteral("TEAMMESSAGE")},
        {19, QStringLiteral("STANDINGWAVE"), create<gwStandingWaveCoUk>, panel("ctrStandingWaveCoUk"),
         QStringLiteral("STANDINGWAVE")},
        {20, QStringLiteral("WEB-2-SMS"), create<GWWeb_2_SmsDe>, panel("ctrWeb_2_SmsDe"), QStringLiteral("WEB-2-SMS")},
        {21, QStringLiteral("HTTPTEXT"), create<gwHttpTextCom>, panel("ctrHttpTextCom"), QStringLiteral("HTTPTEXT")},
        {22, QStringLiteral("VFIRST"), create<gwVFirstCom>, panel("ctrVFirstCom"), QStringLiteral("VFIRST")},
    }};
    return entries;
}

} // namespace

namespace GatewayCatalogue {

std::span<const GatewayEntry> Entries()
{
    // The span views the function's static array, so it stays valid for the rest of the program's
    // run.
    return table();
}

const GatewayEntry* Find(qint32 number)
{
    // Checks against the header's constants, so a stored number from an unknown gateway gives
    // nullptr instead of reading past the array.
    if (number < NullGateway || number > LastGateway) {
        return nullptr;
    }
    return &table()[static_cast<std::size_t>(number)];
}

std::unique_ptr<iSMSGateWay> Create(qint32 number)
{
    const GatewayEntry* entry = Find(number);
    // Builds a new driver on each call; e.g. number 12 reads the values under the "ASPSMS" subkey,
    // the same ones row 11 reads.
    return entry == nullptr ? nullptr : entry->create(GatewayDriver::StoredValues(entry->subkey));
}

std::unique_ptr<iSMSGateWay> CreateConfigured(clsSettings& settings)
{
    // e.g. a stored 30 or -1 fails Find, the setting becomes 0, and Create builds the null
    // gateway, which Find always has.
    if (Find(settings.Interface()) == nullptr) {
        settings.setInterface(NullGateway);
    }
    return Create(settings.Interface());
}

} // namespace GatewayCatalogue
