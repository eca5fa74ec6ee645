#pragma once
// The setup panel of a provider gateway, built from its row of the panel table: one labelled text field per
// setting, stored under the gateway's settings subkey with the value names the drivers read; the secret ones in the
// desktop's keyring. A line under the fields tells when the keyring cannot take them or cannot give them.

#include "core/drivers/PanelTable.h"
#include "core/platform/Keyring.h"
#include "gui/setup/SetupPanel.h"

class QFormLayout;
class QLabel;
class QLineEdit;

class ctrProviderSetup : public SetupPanel
{
public:
    ctrProviderSetup(const PanelDefinition& definition, const QString& subkey, QWidget* parent = nullptr);

    void Init() override;
    // Fills the fields, the secret ones from the settings store or the keyring, and says under them when the
    // keyring cannot be used.
    void ShowData() override;
    // Writes the rows, the secret ones to the keyring when there is one. A secret the keyring could not show is
    // written only when something was typed into its field. When a write fails, the values already written get their
    // earlier texts back and a ProgramError is raised, so a failed save leaves the settings as they were.
    void SaveData() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A one-line hint under the URL field while its host is a placeholder still to be replaced.
    void AddUrlHint(QFormLayout* rows, QLineEdit* field, const QString& defaultUrl);
    // The host of the URL field when it is a placeholder; empty otherwise.
    QString PlaceholderHost() const;
    void ShowUrlHint();
    void ShowKeyringNotice(Keyring::State keyring);

    struct Row
    {
        const PanelFieldKind* kind;
        QString defaultText;
        QLabel* label;
        QLineEdit* field;
    };

    QString mStrSubkey;
    QStringList mSecretNames;
    QString mStrKeyPath;
    QList<Row> mRows;
    QLineEdit* mUrlField = nullptr;
    QLabel* mUrlHint = nullptr;
    QLabel* mKeyringNotice = nullptr;
    // True when the keyring could not give the secret values it may hold.
    bool mBolSecretsUnread = false;
};
