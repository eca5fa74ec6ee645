#pragma once
// Several text settings stored as one change: either all of them are written, or the settings stay as they were.
// The setup dialog's panels and the command line's gateway setup store their values this way.
//
// Secret values (a gateway's password, API id and application id) go to the desktop's keyring, named there by
// their key and value name, and not into the settings store; only without a Secret Service do they stay in the
// store. A copy in the store is removed once the keyring has confirmed the value, so a copy still there is never
// older than the keyring's: written before the keyring was used, while none was available, or by another program
// through the helper library. Reading takes it first.

#include "core/platform/Keyring.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace bsHelper {

struct SettingText
{
    // Below HKEY_CURRENT_USER.
    QString key;
    QString name;
    QString text;
    bool secret = false;
};

// Where SaveSettingTexts put the secret values.
enum class SecretPlace
{
    // There were none.
    None,
    Keyring,
    // No Secret Service was available.
    SettingsStore
};

// Writes the values: the plain ones in order, then the secret ones. When a write fails, the values already written
// get their earlier texts back (one that was absent is left empty) and a ProgramError naming the value is raised. A
// keyring that stays locked or does not answer raises a ProgramError that says so, with the settings as they were.
SecretPlace SaveSettingTexts(const QList<SettingText>& values);

// The stored text of a value in the settings store; nothing when none is stored.
std::optional<QString> StoredText(const QString& key, const QString& name);

struct SecretTexts
{
    // By value name, the texts found; a value found nowhere is left out.
    QHash<QString, QString> texts{};
    // The names of those the keyring gave.
    QStringList fromKeyring{};
    // How the keyring answered; nothing when every value was in the settings store and it was not asked.
    std::optional<Keyring::State> keyring{};
};
// The texts of secret values under a key: from the settings store when it holds them, else from the keyring. An empty
// text in the store hides nothing the keyring holds: a save while no keyring could be reached stores the empty
// fields, which must not take the place of the passwords kept there.
SecretTexts ReadSecretTexts(const QString& key, const QStringList& names);

// The keyring's state as the user reads it; empty for Open.
QString KeyringStateText(Keyring::State state);

} // namespace bsHelper
