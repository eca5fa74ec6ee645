#pragma once
// The windows' font: Verdana where it is installed, otherwise DejaVu Sans, which has nearly the same metrics.

#include <QFont>

namespace ui {

QFont WindowFont(qreal pointSize);
// Looks the family up ahead of the first window; safe on any thread.
void FindWindowFontFamily();

} // namespace ui
