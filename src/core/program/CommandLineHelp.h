#pragma once
// What the program answers without a window or a display: its usage for --help, its version for --version, and one
// line instead of a window where there is no display to show it on. The texts follow the language setting.

#include <QString>

namespace CommandLineHelp {

// True for --help, -h and --version.
bool IsRequested(const QString& firstArgument);
// Prints the usage or the version on standard output; exit code 0.
int Run(const QString& firstArgument);

// True when a window can be shown: an X11 or Wayland display, or a Qt platform chosen by hand.
bool HasDisplay();
// Says on standard error that there is no display and how to send without one; exit code 2.
int RefuseWithoutDisplay();

} // namespace CommandLineHelp
