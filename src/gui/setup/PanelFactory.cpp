/*
 * Maps a catalogue panel id to a panel object: one fixed id gets the null gateway's panel, any id
 * found in the panel table gets a provider panel built from its table definition, and any other id
 * raises.
 */
#include "gui/setup/PanelFactory.h"

#include "core/drivers/PanelTable.h"
#include "core/platform/ProgramError.h"
#include "gui/setup/ctrProviderSetup.h"
#include "gui/setup/ctrSetupGWNoGateway.h"

namespace PanelFactory {

std::unique_ptr<SetupPanel> CreatePanel(const QString& panelId, const QString& subkey)
{
    if (panelId == QStringLiteral("Pelmora.ctrSetupGWNoGateway")) {
        return std::make_unique<ctrSetupGWNoGateway>();
    }
    // The definition found in the table is passed by reference to the panel, together with the
    // settings subkey it edits.
    if (const PanelDefinition* definition = PanelTable::Find(panelId)) {
        return std::make_unique<ctrProviderSetup>(*definition, subkey);
    }
    throw ProgramError(ErrorNumber::InvalidClassString, QStringLiteral("frmSetupGateway"),
                       QStringLiteral("Invalid class string: ") + panelId);
}

} // namespace PanelFactory
