#pragma once
// Start-up and shutdown of the windowed program.

#include <QString>
#include <QStringList>

namespace bsMain {

// The program's internal name: the name of the single-instance lock and of the "Stop" log line.
inline const QString InternalName = QStringLiteral("Pelmora");

// Prepares everything the windows need and loads the main window; returns the process exit code to use when no
// window was loaded, or -1 when the program runs on in the event loop.
int Main();
// True when another instance of the program runs; the first instance keeps the lock in InstanceMutex.
bool IsPrevInstance();
// Brings the running instance's main window to the front, or hands it what the arguments ask (a phone link, the
// selected text as recipient).
void ActivatePrevInstance(const QString& title, const QStringList& arguments = {});
// Releases the program-wide objects; called when the main window unloads.
void Shutdown();

} // namespace bsMain
