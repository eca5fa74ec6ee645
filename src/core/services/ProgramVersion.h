#pragma once
// The version text shown in the main window, the about box and by --version: "V", major, ".", minor, ".", revision.

#include <QString>

namespace bsHelper {

QString VersionText();

} // namespace bsHelper
