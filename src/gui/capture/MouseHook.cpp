#include "gui/capture/MouseHook.h"

#include "gui/capture/CaptureHelpers.h"

bool HookActive = false;
qint32 HookButtonMessage = 0;
qint32 HookAddKey = 0;
QPointer<QTimer> HookTimer;

qint32 ButtonUpMessage(qint32 mouseButton)
{
    switch (mouseButton) {
    case 1:
        return 0x202; // WM_LBUTTONUP
    case 2:
        return 0x205; // WM_RBUTTONUP
    case 4:
        return 0x208; // WM_MBUTTONUP
    default:
        return 0;
    }
}

int32_t MouseHookCallback(int32_t message, int32_t, int32_t, int32_t, int32_t)
{
    static bool inCallback = false;
    if (!HookActive || message != HookButtonMessage || inCallback) {
        return 0;
    }
    inCallback = true;
    if (bsHelper::IsKeyDown(HookAddKey) && HookTimer && !HookTimer->isActive()) {
        HookTimer->start();
    }
    inCallback = false;
    return 1;
}
