#pragma once
// Every test process runs in a throw-away home: its own registry store (VARNOK_REGISTRY_DIR), config, documents
// and runtime folders, and no session bus but a test's own, so no test touches the real user's settings or keyring.

#include <QString>

namespace testenv {

// The temporary home of this test process.
QString homeDir();
// A fresh, empty registry folder for one test; VARNOK_REGISTRY_DIR points there afterwards.
QString freshRegistryDir();
// The build folder holding pelmora, libvarnok.so and libdsmouse.so.
QString buildDir();
// True when the process runs on a session bus of its own with an unlocked keyring daemon (tests/keyring).
bool keyringSession();
// The whole content of a file; empty when it cannot be read.
QByteArray readFile(const QString& path);

} // namespace testenv
