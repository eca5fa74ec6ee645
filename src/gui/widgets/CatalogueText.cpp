/*
 * Sets window texts from the message catalogue: each caption setter passes the widget's current
 * text as the fallback, while the tooltip setter passes none.
 */
#include "gui/widgets/CatalogueText.h"

#include "core/services/bsLanguage.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

namespace ui {

void SetCaption(QLabel* label, qint32 id)
{
    label->setText(bsLanguage::GetText(id, label->text()));
}

void SetCaption(QAbstractButton* button, qint32 id)
{
    button->setText(bsLanguage::GetText(id, button->text()));
}

void SetCaption(QGroupBox* frame, qint32 id)
{
    frame->setTitle(bsLanguage::GetText(id, frame->title()));
}

void SetToolTip(QWidget* widget, qint32 id)
{
    // Called without a fallback, so a missing message clears the tooltip.
    widget->setToolTip(bsLanguage::GetText(id));
}

} // namespace ui
