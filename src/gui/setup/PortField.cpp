#include "gui/setup/PortField.h"

#include "gui/widgets/bsInput.h"

#include <QFocusEvent>
#include <QTimer>
#include <QToolTip>

namespace {

// True when the text is a number from 1 to 65535 written in digits only.
bool isValidPort(const QString& text)
{
    if (text.isEmpty() || !bsInput::IsValidInput(text, bsInput::Kind::Digits)) {
        return false;
    }
    const int port = text.toInt();
    return port >= 1 && port <= 65535;
}

} // namespace

PortField::PortField(QWidget* parent) : QLineEdit(parent)
{
    // Pasted text is not filtered; it is caught when the field is left.
    bsInput::InstallKeyFilter(this, bsInput::Kind::Digits);
}

bool PortField::AcceptsLeaving() const
{
    return !mBolEntered || isValidPort(text());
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
