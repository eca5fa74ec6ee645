#pragma once
// The message-box handler of the windowed program: real boxes titled AppTitle.

namespace ui {

void InstallQtMessageBoxes();

} // namespace ui
