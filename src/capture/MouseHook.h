#pragma once
// The mouse hook's callback. It runs on the user-interface thread and only tests and arms the capture timer, so no
// click is held up.

#include "capture/HookState.h"

#include <QPointer>
#include <QTimer>

// The timer the callback arms: the capture's Timer1.
extern QPointer<QTimer> HookTimer;

// 1 when message is the configured button's and was examined, else 0. Arms HookTimer when the modifier is held; a
// call arriving while it runs returns 0.
int32_t MouseHookCallback(int32_t message, int32_t, int32_t, int32_t, int32_t);
