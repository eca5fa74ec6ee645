#pragma once
// What the X11 tests do to the program's windows from outside, as a user and the desktop would.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace x11desktop {

// Generous limit against a hung program; nothing here measures speed.
constexpr int Patience = 15000;

// A fresh settings store with logging on and the documents folder $HOME/Documents without a data folder in it, for
// a start of the whole program; returns the documents folder.
QString prepareProgramStart();
// Runs xdotool and returns what it printed, trimmed. This process's events run on meanwhile, as its windows may
// have to answer what the tool does.
QString xdotool(const QStringList& arguments);
// The mapped top-level windows with exactly this caption.
QStringList visibleWindowsNamed(const QString& caption);
// Asks a window to close as its title bar's close button does (WM_DELETE_WINDOW); false when it could not be sent.
bool requestClose(const QString& windowId);

// The clipboard's content in the given target (a MIME type or an X target such as UTF8_STRING), read with xclip;
// empty when the clipboard does not offer it.
QByteArray clipboardContent(const QString& target);
// Makes xclip own the clipboard with data under the given target; xclip serves it until another owner takes over.
bool offerClipboard(const QString& target, const QByteArray& data);
// Makes xclip own the primary selection with the text, as an application does where the user selects it.
bool offerPrimarySelection(const QByteArray& text);

} // namespace x11desktop
