#pragma once
// The desktop tools the X11 tests drive other windows and the clipboard with: xdotool and xclip, run to their end.

#include <QByteArray>
#include <QStringList>

namespace desktoptools {

// Runs xdotool with these arguments; its output without the trailing line break.
QString xdotool(const QStringList& arguments);
// The clipboard's content in the given target (a MIME type); empty when the clipboard does not offer it.
QByteArray clipboardContent(const QString& target);
// Makes xclip own the clipboard with data under the given target; xclip serves it until another owner takes over.
bool offerClipboard(const QString& target, const QByteArray& data);
// The targets the clipboard owner offers.
QStringList clipboardTargets();

} // namespace desktoptools
