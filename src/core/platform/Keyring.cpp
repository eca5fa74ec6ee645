#include "core/platform/Keyring.h"

#include "core/platform/ProgramError.h"
#include "core/platform/SharedLibrary.h"

namespace {

using KeyringEntry = decltype(&pelmora_keyring);

// Stands for the keyring when its library cannot be loaded: the secrets stay in the settings store then.
class NoKeyring final : public Keyring
{
public:
    State Check() override { return State::NoService; }
    Reading Read(const QString&, const QStringList&) override { return {}; }
    State Write(const QString&, const QList<QPair<QString, QString>>&) override { return State::NoService; }
};

Keyring& load()
{
    try {
        // Kept until the process ends, with D-Bus and its threads: never destroyed, but held where a leak check
        // finds it.
        static const auto* loaded = new KeptExport<KeyringEntry>(QStringLiteral("libpelmora-keyring.so"),
                                                                 QStringLiteral("Keyring"), "pelmora_keyring");
        return *loaded->function();
    } catch (const ProgramError&) {
        static NoKeyring none;
        return none;
    }
}

} // namespace

Keyring& Keyring::Instance()
{
    static Keyring& keyring = load();
    return keyring;
}
