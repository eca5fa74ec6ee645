#include "panels/PortField.h"

#include "app/bsLanguage.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QToolTip>

namespace {

bool isDigits(const QString& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

} // namespace

PortField::PortField(QWidget* parent) : QLineEdit(parent)
{
    setMaxLength(5);
}

bool PortField::IsValidPort(const QString& text)
{
    if (text.isEmpty() || !isDigits(text)) {
        return false;
    }
    const int port = text.toInt();
    return port >= 1 && port <= 65535;
}

bool PortField::AcceptsLeaving() const
{
    return !mBolEntered || IsValidPort(text());
}

void PortField::RefuseLeaving()
{
    setFocus(Qt::OtherFocusReason);
    selectAll();
    QToolTip::showText(mapToGlobal(QPoint(0, height())), bsLanguage::GetText(41), this);
}

void PortField::keyPressEvent(QKeyEvent* event)
{
    // Printable characters other than digits are dropped; editing keys and pasting pass, pasted text is caught
    // when the field is left.
    const QString typed = event->text();
    if (typed.size() == 1 && typed.at(0).isPrint() && !isDigits(typed)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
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
        // Taken back once the focus change that is under way has finished.
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && !AcceptsLeaving()) {
                RefuseLeaving();
            }
        });
    }
}
