/*
 * Defines the timer the hook arms and the callback that claims the configured button-up.
 */
#include "capture/MouseHook.h"

#include "capture/CaptureHelpers.h"

QPointer<QTimer> HookTimer;

int32_t MouseHookCallback(int32_t message, int32_t, int32_t, int32_t, int32_t)
{
    static bool inCallback = false;
    if (!HookActive || message != HookButtonMessage || inCallback) {
        return 0;
    }
    inCallback = true;
    // A running timer is not restarted, so repeated clicks do not extend its wait.
    if (bsHelper::IsKeyDown(HookAddKey) && HookTimer && !HookTimer->isActive()) {
        HookTimer->start();
    }
    inCallback = false;
    return 1;
}
