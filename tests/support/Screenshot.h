#pragma once
// Pictures of windows as test artefacts: PNG files in the build folder's "screenshots" folder, for a person to
// look at, and the check that no text of a window is cut off.

#include <QString>
#include <QStringList>

class QWidget;

namespace testenv {

// Renders the window with its real fonts and saves it under the file name; false when that failed.
bool SaveScreenshot(QWidget* window, const QString& fileName);
// The visible controls of the window whose text does not fit them or that stick out of their parent, each with
// what is wrong; empty when nothing is cut off.
QStringList ClippedControls(QWidget* window);

} // namespace testenv
