#pragma once
// The windows' font: Verdana where it is installed, otherwise DejaVu Sans, which has nearly the same metrics.

#include <QFont>

namespace ui {

QFont WindowFont(qreal pointSize);

} // namespace ui
