#include "capture/MouseHook.h"

bool HookActive = false;
qint32 HookButtonMessage = 0;
qint32 HookAddKey = 0;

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
