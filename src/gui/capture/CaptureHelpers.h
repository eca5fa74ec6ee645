#pragma once
// The capture's helpers: the modifier's state, the double-click that selects the word under the pointer, and the
// copy of the selection through the clipboard. They act through the installed desktop input backend.

#include <QString>

class CaptureClipboard;

namespace bsHelper {

// True while the key with this virtual-key code (16 Shift, 17 Ctrl, 18 Alt) is held down.
bool IsKeyDown(qint32 virtualKey);
// Double-clicks the left button where the pointer is, so the application there selects the word. A pop-up menu
// that holds the pointer (opened by the click that started the capture) is closed first, so the double-click
// reaches the application and picks no menu entry.
void DoubleClickAtCursor();
// Copies the selection of the application with the keyboard focus with Ctrl+C and returns it as text; empty when
// nothing came within the time-out. The capture holds the user's clipboard meanwhile and puts it back.
QString CopySelectedText(CaptureClipboard& clipboard);

} // namespace bsHelper
