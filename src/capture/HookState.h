#pragma once
// What the click-to-send capture reads on every mouse event: whether it is enabled, the button-up message that
// starts a capture and the modifier key that must be held. The main window sets all three.

#include <QtGlobal>

// The button-up messages of the mouse hook.
namespace MouseMessage {
constexpr qint32 LeftButtonUp = 514;
constexpr qint32 RightButtonUp = 517;
constexpr qint32 MiddleButtonUp = 520;
} // namespace MouseMessage

// False while the capture is suspended (before the hook is installed, while a modal editor is open).
extern bool HookActive;
// 0 until the settings name a button: no event matches.
extern qint32 HookButtonMessage;
// The modifier as a Windows virtual-key code: 16 Shift, 17 Ctrl, 18 Alt.
extern qint32 HookAddKey;
