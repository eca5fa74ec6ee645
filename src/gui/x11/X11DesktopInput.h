#pragma once
// The desktop input of an X11 session: key state from the XKB extension, clicks and keystrokes through the XTEST
// extension on the application's own display connection. GTK and other toolkits ignore events sent with
// XSendEvent; XTEST input is indistinguishable from the user's.

#include "core/platform/DesktopInput.h"

#include <QString>

namespace x11input {

// The X11 backend, or null with whyNot saying what is missing (not an X11 session, no XTEST or XKB extension).
std::unique_ptr<DesktopInput> open(QString& whyNot);

} // namespace x11input
