#pragma once
// The program-wide capture switches that the main window sets, and the mouse hook's callback that reads them.
// Everything here runs on the user-interface thread; the callback only tests and arms the capture timer, so no
// click is held up.

#include <QPointer>
#include <QTimer>

// Capture enabled: set by the main window after installing the hook, cleared while its modal dialogs are open.
extern bool HookActive;
// The button-up message that starts a capture: 514 left, 517 right, 520 middle; 0 matches nothing.
extern qint32 HookButtonMessage;
// The virtual-key code of the modifier held with the click: 18 Alt, 17 Ctrl, 16 Shift.
extern qint32 HookAddKey;
// The timer the callback arms: the capture's Timer1.
extern QPointer<QTimer> HookTimer;

// The button-up message for a MouseButton setting (1 left, 2 right, 4 middle); 0 for any other value.
qint32 ButtonUpMessage(qint32 mouseButton);

// 1 when message is the configured button's and was examined, else 0. Arms HookTimer when the modifier is held; a
// call arriving while it runs returns 0.
int32_t MouseHookCallback(int32_t message, int32_t, int32_t, int32_t, int32_t);
