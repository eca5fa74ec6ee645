#pragma once
// The setup panel of a provider gateway, built from its row of the panel table: one labelled text field per
// setting, stored under the gateway's settings subkey with the value names the drivers read.

#include "core/drivers/PanelTable.h"
#include "gui/setup/SetupPanel.h"

class QFormLayout;
class QLabel;
class QLineEdit;

class ctrProviderSetup : public SetupPanel
{
public:
    ctrProviderSetup(const PanelDefinition& definition, const QString& subkey, QWidget* parent = nullptr);

    void Init() override;
    void ShowData() override;
    // Writes the rows in order. When a write fails, the values already written get their earlier texts back and
    // a ProgramError is raised, so a failed save leaves the settings as they were.
    void SaveData() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A one-line hint under the URL field while its host is a placeholder still to be replaced.
    void AddUrlHint(QFormLayout* rows, QLineEdit* field, const QString& defaultUrl);
    // The host of the URL field when it is a placeholder; empty otherwise.
    QString PlaceholderHost() const;
    void ShowUrlHint();

    struct Row
    {
        const PanelFieldKind* kind;
        QString defaultText;
        QLabel* label;
        QLineEdit* field;
    };

    QString mStrSubkey;
    QString mStrKeyPath;
    QList<Row> mRows;
    QLineEdit* mUrlField = nullptr;
    QLabel* mUrlHint = nullptr;
};
