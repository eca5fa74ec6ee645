#pragma once
// The keyring daemon that tests/keyring/with_keyring.sh runs for the test process, looked at and driven the way a
// user's desktop would: entries read and written with secret-tool, the login keyring locked and unlocked over
// D-Bus, the daemon stopped so that it no longer answers.

#include <QString>
#include <optional>

namespace testkeyring {

// The text kept under the service (a key of the settings store) and value name; nothing when there is none.
std::optional<QString> Lookup(const QString& service, const QString& name);
// Keeps a text there as the program's keyring library does.
bool Store(const QString& service, const QString& name, const QString& text);
// Removes every entry of the service, if there are any.
void Clear(const QString& service);
// Locks the login keyring; Unlock opens it again with its password, as the user would in the desktop's prompt.
bool Lock();
bool Unlock();
// Stops the daemon, which then answers nothing until it is resumed.
void Freeze();
void Resume();

// The whole content of the user's settings store files: the database, its write-ahead log and its shared index.
QByteArray StoreFiles();

} // namespace testkeyring
