#pragma once
// Helpers of the send dialog for its buttons and fields.

#include <QString>

class QPushButton;
class QWidget;

namespace bsHelper {

// The text shortened with a trailing ellipsis so that it fits one line of the given width (in twips) in the
// button's font; a text that fits comes back unchanged.
QString FitTextToWidth(const QPushButton* button, const QString& text, qint32 widthTwips);
// Aligns the button's caption to its left edge instead of centring it.
void AlignButtonLeft(QPushButton* button);
// Gives the control the keyboard focus when it is a visible text field; otherwise does nothing.
void FocusTextBox(QWidget* control);

} // namespace bsHelper
