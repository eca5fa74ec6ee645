#include "core/services/SettingTexts.h"

#include "core/platform/IgnoreErrors.h"
#include "core/platform/ProgramError.h"
#include "core/services/bsLanguage.h"
#include "core/services/varnokbinding.h"

namespace {

namespace Msg {
constexpr qint32 SettingsNotSaved = 72;
constexpr qint32 KeyringNoAnswer = 140;
constexpr qint32 KeyringLocked = 141;
constexpr qint32 NoKeyring = 142;
} // namespace Msg

// The writes and removals of one save in the settings store, undone together when one fails.
class StoreChange
{
public:
    // Stores the text, or removes the value when there is none; when that fails, undoes the change so far and
    // raises a ProgramError naming the value.
    void apply(const QString& key, const QString& name, const std::optional<QString>& text)
    {
        const std::optional<QString> before = bsHelper::StoredText(key, name);
        const bool done =
            text ? varnok::reg_SaveSettingString(key, name, *text) == 0 : varnok::reg_DeleteSetting(key, name) == 0;
        if (!done) {
            undo();
            throw ProgramError(ErrorNumber::PathFileAccess, QStringLiteral("varnok"),
                               QStringLiteral("The settings could not be saved (value \"") + name +
                                   QStringLiteral("\" under ") + key + QStringLiteral(")."));
        }
        // A value removed that was not there needs nothing undone.
        if (text || before) {
            mEarlier.append({key, name, before.value_or(QString())});
        }
    }

    void undo() const
    {
        for (const bsHelper::SettingText& earlier : mEarlier) {
            bsHelper::IgnoreErrors([&] { varnok::reg_SaveSettingString(earlier.key, earlier.name, earlier.text); });
        }
    }

private:
    QList<bsHelper::SettingText> mEarlier;
};

// Writes the secret values to the keyring, one service per key, and stops at the first key it does not confirm.
Keyring::State writeToKeyring(const QList<bsHelper::SettingText>& secrets)
{
    QStringList keys;
    QHash<QString, QList<QPair<QString, QString>>> texts;
    for (const bsHelper::SettingText& secret : secrets) {
        if (!texts.contains(secret.key)) {
            keys.append(secret.key);
        }
        texts[secret.key].append({secret.name, secret.text});
    }
    for (const QString& key : std::as_const(keys)) {
        if (const Keyring::State state = Keyring::Instance().Write(key, texts.value(key));
            state != Keyring::State::Open) {
            return state;
        }
    }
    return Keyring::State::Open;
}

} // namespace

namespace bsHelper {

SecretPlace SaveSettingTexts(const QList<SettingText>& values)
{
    StoreChange change;
    QList<SettingText> secrets;
    for (const SettingText& value : values) {
        if (value.secret) {
            secrets.append(value);
        } else {
            change.apply(value.key, value.name, value.text);
        }
    }
    if (secrets.isEmpty()) {
        return SecretPlace::None;
    }
    const Keyring::State state = writeToKeyring(secrets);
    if (state == Keyring::State::Locked || state == Keyring::State::NoAnswer) {
        change.undo();
        throw ProgramError(ErrorNumber::PermissionDenied, QStringLiteral("Keyring"),
                           KeyringStateText(state) + u' ' + bsLanguage::GetText(Msg::SettingsNotSaved));
    }
    // Without a Secret Service the store keeps them; with one, the store's copies go once the keyring has them.
    const bool inKeyring = state == Keyring::State::Open;
    for (const SettingText& secret : std::as_const(secrets)) {
        change.apply(secret.key, secret.name, inKeyring ? std::nullopt : std::optional<QString>(secret.text));
    }
    return inKeyring ? SecretPlace::Keyring : SecretPlace::SettingsStore;
}

std::optional<QString> StoredText(const QString& key, const QString& name)
{
    // An absent value reads as whichever default is asked for.
    const QString first = varnok::reg_GetSettingString(key, name, QStringLiteral("0"));
    if (first != QStringLiteral("0") || varnok::reg_GetSettingString(key, name, QStringLiteral("1")) == first) {
        return first;
    }
    return std::nullopt;
}

SecretTexts ReadSecretTexts(const QString& key, const QStringList& names)
{
    SecretTexts found;
    QStringList fromKeyring;
    QStringList emptyInStore;
    for (const QString& name : names) {
        const std::optional<QString> stored = StoredText(key, name);
        if (stored && !stored->isEmpty()) {
            found.texts.insert(name, *stored);
            continue;
        }
        fromKeyring.append(name);
        if (stored) {
            emptyInStore.append(name);
        }
    }
    if (!fromKeyring.isEmpty()) {
        const Keyring::Reading reading = Keyring::Instance().Read(key, fromKeyring);
        found.keyring = reading.state;
        found.texts.insert(reading.texts);
        found.fromKeyring = reading.texts.keys();
    }
    for (const QString& name : std::as_const(emptyInStore)) {
        found.texts.insert(name, found.texts.value(name));
    }
    return found;
}

QString KeyringStateText(Keyring::State state)
{
    switch (state) {
    case Keyring::State::NoService:
        return bsLanguage::GetText(Msg::NoKeyring);
    case Keyring::State::Locked:
        return bsLanguage::GetText(Msg::KeyringLocked);
    case Keyring::State::NoAnswer:
        return bsLanguage::GetText(Msg::KeyringNoAnswer).arg(Keyring::AnswerSeconds);
    case Keyring::State::Open:
        break;
    }
    return {};
}

} // namespace bsHelper
