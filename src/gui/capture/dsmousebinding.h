#pragma once
// The program's binding to the mouse-hook library libdsmouse.so, loaded by name on the first call from the
// program's own folder first. A library that cannot be loaded raises a ProgramError.

#include "dsmouse/dsmouse.h"

#include <QtGlobal>

namespace dsmouse {

// Installs (install non-zero) or removes (install 0) the hook; 1 when done, 0 when the hook cannot be installed.
qint32 SetMouseHook(qint32 install, MouseHookProc callback);

} // namespace dsmouse
