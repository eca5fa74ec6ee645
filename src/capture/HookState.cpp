/*
 * Defines the shared capture state; the initial values match no event.
 */
#include "capture/HookState.h"

bool HookActive = false;
qint32 HookButtonMessage = 0;
qint32 HookAddKey = 0;
