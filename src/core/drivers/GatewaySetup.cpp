#include "core/drivers/GatewaySetup.h"

#include "core/services/clsSettings.h"

#include <algorithm>

namespace GatewaySetup {

QString Key(const GatewayEntry& entry)
{
    return clsSettings::MainKey() + QLatin1Char('\\') + entry.subkey;
}

QList<PanelRow> Rows(const GatewayEntry& entry)
{
    const PanelDefinition* definition = PanelTable::Find(entry.panelId);
    return definition == nullptr ? QList<PanelRow>() : definition->rows;
}

QStringList SecretNames(const QList<PanelRow>& rows)
{
    QStringList names;
    for (const PanelRow& row : rows) {
        if (PanelTable::Kind(row.field).secret) {
            names.append(PanelTable::Kind(row.field).valueName);
        }
    }
    return names;
}

QStringList MissingValues(const GatewayEntry& entry, const SettingLookup& value)
{
    // The driver holds the rule; the one made here from the same values only answers, it never sends.
    return entry.create(value)->MissingSettings(value);
}

bool IsValidPort(const QString& text)
{
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; })) {
        return false;
    }
    // A number too large for an int reads as 0.
    const int port = text.toInt();
    return port >= 1 && port <= 65535;
}

TypedProblem CheckTyped(const PanelFieldKind& kind, const QString& text)
{
    if (kind.valueName == QStringLiteral("Port") && !IsValidPort(text)) {
        return TypedProblem::NotAPort;
    }
    if (kind.maxLength > 0 && text.size() > kind.maxLength) {
        return TypedProblem::TooLong;
    }
    return TypedProblem::None;
}

} // namespace GatewaySetup
