#pragma once
// The mouse-hook library's one export, as the program and any other caller see it.

#include <cstdint>

#define DSMOUSE_EXPORT extern "C" __attribute__((visibility("default")))

// Called with the button-up message number (514 left, 517 right, 520 middle) of a release anywhere on the display;
// the other four arguments are 0.
using MouseHookProc = int32_t (*)(int32_t message, int32_t, int32_t, int32_t, int32_t);

// install non-zero: from now on calls callback, on this thread, for every release of the left, right or middle
// button on the display; a second install replaces the callback. install 0: stops calling. Returns 1 when done, 0
// when the hook cannot be installed (no X display, XInput 2.1 missing, or no Qt event loop on this thread).
DSMOUSE_EXPORT int32_t SetMouseHook(int32_t install, MouseHookProc callback);
