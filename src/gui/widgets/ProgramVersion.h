#pragma once
// The version text shown in the main window and the about box: "V", major, ".", minor, ".", revision.

#include <QString>

namespace ui {

QString VersionText();

} // namespace ui
