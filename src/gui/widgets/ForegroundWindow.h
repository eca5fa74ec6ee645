#pragma once
// Stand-in for SetForegroundWindow on X11: gives a top-level window the input focus when it is asked for from
// outside (a second start of the program), where the window system would otherwise refuse it.

class QWidget;

namespace ui {

// Activates the window as soon as it is on screen; does nothing off X11.
void SetForegroundWindow(QWidget* window);

} // namespace ui
