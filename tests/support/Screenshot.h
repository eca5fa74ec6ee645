#pragma once
// Pictures of windows as test artefacts: PNG files in the build folder's "screenshots" folder, for a person to
// look at; nothing compares them.

#include <QString>

class QWidget;

namespace testenv {

// Renders the window with its real fonts and saves it as name.png; the path of the file, empty when it failed.
QString SaveScreenshot(QWidget* window, const QString& name);
// The names of the visible controls inside the window whose text does not fit or that stick out of the window.
QStringList ClippedControls(QWidget* window);

} // namespace testenv
