#pragma once
// The text the user selected last, for the send dialog's recipient: the primary selection, or the clipboard when the
// selection is empty. Both are only read, never changed.

#include <QString>

namespace bsHelper {

// True where only the window with the keyboard focus may read the selection and the clipboard: a Wayland compositor
// hands them to the focused window alone. X11 lets any window read them at any time.
bool SelectionNeedsFocus();
// The primary selection where there is one and it holds text, else the clipboard's text; empty when neither holds
// any (or this program may not read them now).
QString ReadSelectedText();

} // namespace bsHelper
