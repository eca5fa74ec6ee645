#include "gui/setup/PortField.h"

#include "core/drivers/GatewaySetup.h"
#include "gui/widgets/bsInput.h"

#include <QFocusEvent>
#include <QTimer>
#include <QToolTip>

PortField::PortField(QWidget* parent) : QLineEdit(parent)
{
    // Pasted text is not filtered; it is caught when the field is left.
    bsInput::InstallKeyFilter(this, bsInput::Kind::Digits);
}

bool PortField::AcceptsLeaving() const
{
    return !mBolEntered || GatewaySetup::IsValidPort(text());
}

void PortField::RefuseLeaving()
{
    setFocus(Qt::OtherFocusReason);
    selectAll();
    QToolTip::showText(mapToGlobal(QPoint(0, height())), toolTip(), this);
}

void PortField::focusInEvent(QFocusEvent* event)
{
    mBolEntered = true;
    QLineEdit::focusInEvent(event);
}

void PortField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Switching to another window or opening a menu is not leaving the field.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || !isVisible()) {
        return;
    }
    if (!AcceptsLeaving()) {
        // Taken back once the focus change under way has finished.
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && !AcceptsLeaving()) {
                RefuseLeaving();
            }
        });
    }
}
