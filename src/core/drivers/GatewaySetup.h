#pragma once
// A gateway's setup without a window: where its values are stored, the rows of its setup panel, which values its
// driver cannot send without, and the rules a typed value must meet. The setup dialog's panels and the command line
// share them.

#include "core/drivers/GatewayCatalogue.h"
#include "core/drivers/PanelTable.h"

namespace GatewaySetup {

// The settings key of the row's values.
QString Key(const GatewayEntry& entry);
// The rows of the row's setup panel, in the panel's order; none for the null gateway.
QList<PanelRow> Rows(const GatewayEntry& entry);
// The value names the row's driver cannot send without when its values hold these texts (its NeedSetup rule).
QStringList MissingValues(const GatewayEntry& entry, const SettingLookup& value);

// True for a port number from 1 to 65535 written in digits only.
bool IsValidPort(const QString& text);

enum class TypedProblem
{
    None,
    // A port field's text is not a port number.
    NotAPort,
    // Longer than the field's typing limit.
    TooLong
};
// What keeps a typed text out of a field of this kind.
TypedProblem CheckTyped(const PanelFieldKind& kind, const QString& text);

} // namespace GatewaySetup
