#pragma once
// The capture's helpers: the modifier's state, the double-click that selects the word under the pointer, and the
// copy of the selection through the clipboard. They act through the installed desktop input backend.

#include <QString>

#include <chrono>

namespace bsHelper {

// True while the key with this virtual-key code (16 Shift, 17 Ctrl, 18 Alt) is held down.
bool IsKeyDown(qint32 virtualKey);
// Double-clicks the left button where the pointer is, so the application there selects the word. A pop-up menu
// that holds the pointer (opened by the click that started the capture) is closed first, so the double-click
// reaches the application and picks no menu entry.
void DoubleClickAtCursor();
// Copies the selection of the application with the keyboard focus with Ctrl+C and returns it as text; empty when
// nothing came within the time-out. The clipboard holds again what it held before, in every format.
QString CopySelectedText();

// How long CopySelectedText waits for the other application to take the clipboard. An application answers within
// milliseconds; the margin is for a loaded machine, where a copy arriving after the wait would replace the
// clipboard content just put back.
constexpr std::chrono::milliseconds CopyTimeout{500};

} // namespace bsHelper
