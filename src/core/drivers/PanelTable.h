#pragma once
// The rows, defaults and layout of every provider's setup panel, keyed by the catalogue's panel id. Plain data
// without widgets: the setup dialog builds each provider panel from its row (ctrProviderSetup), and the command line
// lists, shows and stores a gateway's values from the same row.

#include <QList>
#include <QString>

// The fields a provider panel may hold. Each has its registry value, its label and its input rules.
enum class PanelField
{
    Url,
    Port,
    Account,
    Login,
    Sender,
    Api,
    Route,
    Team,
    ApplicationID
};

struct PanelRow
{
    PanelField field;
    // Shown as text when the value is not stored at all.
    QString defaultText;
    // A hidden row keeps its label hidden too, but is filled and saved like a visible one.
    bool hidden = false;
};

struct PanelDefinition
{
    QString panelId;
    QList<PanelRow> rows;
};

// What a field is: where it is stored, how it is named and labelled, and what it accepts.
struct PanelFieldKind
{
    // The registry value the drivers read, letter case included.
    QString valueName;
    QString fieldName;
    QString labelName;
    QString designCaption;
    // Catalogue numbers of the label text and the tooltip; 0 keeps the design caption or gives no tooltip.
    int captionMessage = 0;
    int tooltipMessage = 0;
    // At most this wide, in twips; 0 fills the row.
    int width = 0;
    // 0 for no limit.
    int maxLength = 0;
    // Echoes "*" for every character.
    bool secret = false;
};

namespace PanelTable {

// The definition of a provider panel, or nullptr when the id names no provider panel.
const PanelDefinition* Find(const QString& panelId);
const PanelFieldKind& Kind(PanelField field);

} // namespace PanelTable
