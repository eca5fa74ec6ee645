#pragma once
// What the X11 tests do to the program's windows from outside, as a user and the desktop would.

#include <QString>
#include <QStringList>

namespace x11desktop {

// Generous limit against a hung program; nothing here measures speed.
constexpr int Patience = 15000;

// A fresh settings store with logging on and the documents folder $HOME/Documents without a data folder in it, for
// a start of the whole program; returns the documents folder.
QString prepareProgramStart();
// Runs xdotool and returns what it printed, trimmed.
QString xdotool(const QStringList& arguments);
// The mapped top-level windows with exactly this caption.
QStringList visibleWindowsNamed(const QString& caption);
// Asks a window to close as its title bar's close button does (WM_DELETE_WINDOW); false when it could not be sent.
bool requestClose(const QString& windowId);

} // namespace x11desktop
