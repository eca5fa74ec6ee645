#pragma once
// The program icon (window and notification icon), drawn from its SVG at build time, and the logo of the main window.

#include <QIcon>
#include <QPixmap>

namespace ui {

QIcon ProgramIcon();
// The logo at the given size in device-independent pixels.
QPixmap Logo(QSize size);

} // namespace ui
