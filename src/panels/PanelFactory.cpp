/*
 * Maps a panel id to a setup panel: one fixed id gives the no-gateway panel, an id found in
 * PanelTable gives a provider panel built from its definition and subkey, and any other id throws.
 */
#include "panels/PanelFactory.h"

#include "app/ProgramError.h"
#include "panels/PanelTable.h"
#include "panels/ctrProviderSetup.h"
#include "panels/ctrSetupGWNoGateway.h"

namespace PanelFactory {

std::unique_ptr<SetupPanel> CreatePanel(const QString& panelId, const QString& subkey)
{
    if (panelId == QStringLiteral("Pelmora.ctrSetupGWNoGateway")) {
        return std::make_unique<ctrSetupGWNoGateway>();
    }
    if (const PanelDefinition* definition = PanelTable::Find(panelId)) {
        return std::make_unique<ctrProviderSetup>(*definition, subkey);
    }
    throw ProgramError(ErrorNumber::InvalidClassString, QStringLiteral("frmSetupGateway"),
                       QStringLiteral("Invalid class string: ") + panelId);
}

} // namespace PanelFactory
