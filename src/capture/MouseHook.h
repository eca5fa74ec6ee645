#pragma once
// The program-wide capture switches that the main window sets and the mouse hook's callback reads. Everything
// here runs on the user-interface thread.

#include <QtGlobal>

// Capture enabled: set by the main window after installing the hook, cleared while its modal dialogs are open.
extern bool HookActive;
// The button-up message that starts a capture: 514 left, 517 right, 520 middle; 0 matches nothing.
extern qint32 HookButtonMessage;
// The virtual-key code of the modifier held with the click: 18 Alt, 17 Ctrl, 16 Shift.
extern qint32 HookAddKey;

// The button-up message for a MouseButton setting (1 left, 2 right, 4 middle); 0 for any other value.
qint32 ButtonUpMessage(qint32 mouseButton);
