#pragma once
// Creates the setup panel that the gateway catalogue names by its panel id.

#include "gui/setup/SetupPanel.h"

#include <QString>
#include <memory>

namespace PanelFactory {

// The panel for a catalogue panel id, editing the given settings subkey; an unknown id raises a ProgramError.
std::unique_ptr<SetupPanel> CreatePanel(const QString& panelId, const QString& subkey);

} // namespace PanelFactory
