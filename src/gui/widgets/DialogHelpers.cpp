/*
 * Small widget helpers for the send dialog; widths given in twips are turned into pixels before
 * eliding.
 */
#include "gui/widgets/DialogHelpers.h"

#include "gui/widgets/Twips.h"

#include <QLineEdit>
#include <QPushButton>

namespace bsHelper {

QString FitTextToWidth(const QPushButton* button, const QString& text, qint32 widthTwips)
{
    // ElideRight keeps the start of the text and replaces its end with an ellipsis.
    return button->fontMetrics().elidedText(text, Qt::ElideRight, ui::Pixels(widthTwips));
}

void AlignButtonLeft(QPushButton* button)
{
    button->setStyleSheet(QStringLiteral("text-align: left; padding: 4px 6px;"));
}

void FocusTextBox(QWidget* control)
{
    // qobject_cast of a null pointer gives null, so a null control is ignored too.
    if (qobject_cast<QLineEdit*>(control) != nullptr && control->isVisible()) {
        control->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace bsHelper
