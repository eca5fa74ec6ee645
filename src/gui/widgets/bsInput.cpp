/*
 * Two event filters carry the shared keyboard rules. KeyPreview sits on a window and on every
 * control inside it, later ones included, and hands each key press to FormKeyDown once, at the
 * object that receives it first; a key that FormKeyDown sets to 0 is swallowed. KeyFilter sits on
 * one text field, turns a key press into a character and runs it through FilterKeyAscii, then
 * swallows rejected characters or re-sends changed ones. FilterKeyAscii and IsValidInput both take
 * their character sets from acceptedCharacters.
 */
#include "gui/widgets/bsInput.h"

#include "core/services/MessageBox.h"
#include "core/services/ProgramVersion.h"
#include "core/services/bsLanguage.h"
#include "core/services/globals.h"
#include "gui/widgets/ShowHelp.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

constexpr char16_t SelectAll = 1;
// Ctrl+Y arrives from typedCharacter as Key_Y - Key_A + 1 = 25, the same way Ctrl+A gives
// SelectAll's 1.
constexpr char16_t CutAll = 25;
constexpr char16_t FirstPrintable = 32;
// Message number.
constexpr qint32 AboutText = 77;

// An empty set means any character: kind 7 and every kind not listed here land in the default
// case.
QString acceptedCharacters(qint32 kind)
{
    switch (kind) {
    case 1:
        return QStringLiteral("-0123456789");
    case 2:
    case 6:
        return QStringLiteral("-0123456789.,");
    case 3:
        return QStringLiteral("0123456789:");
    case 4:
        return QStringLiteral("01234567890-/.");
    case 5:
    case 8:
    case 9:
    case 10:
        return QStringLiteral("0123456789");
    default:
        // Any character.
        return QString();
    }
}

void showAboutBox()
{
    bsHelper::ShowMessageBox(AppTitle + QLatin1Char(' ') + bsHelper::VersionText() + QLatin1Char(' ') +
                                 bsLanguage::GetText(AboutText),
                             bsHelper::BoxIcon::Information);
}

// The Enter and Esc keys that a dialog's default and cancel buttons take before the window sees them.
bool isDialogKey(const QWidget* form, int key)
{
    return qobject_cast<const QDialog*>(form) != nullptr &&
           (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape);
}

class KeyPreview : public QObject
{
public:
    explicit KeyPreview(QWidget* form) : QObject(form), mForm(form) {}

    // Watches a control and every control inside it.
    void watch(QWidget* control)
    {
        control->installEventFilter(this);
        for (QWidget* inner : control->findChildren<QWidget*>()) {
            inner->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // ChildPolished reaches a watched widget when one of its children is polished, so new
        // controls are hooked before they take keys.
        if (event->type() == QEvent::ChildPolished) {
            // Controls added after loading (a setup panel swapped in) are watched too.
            if (auto* control = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) {
                watch(control);
            }
            return false;
        }
        if (event->type() != QEvent::KeyPress || !receivesFirst(watched)) {
            return false;
        }
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        int key = keyEvent->key();
        if (isDialogKey(mForm, key)) {
            return false;
        }
        bsInput::FormKeyDown(key, keyEvent->modifiers());
        // Returning true stops the event only when FormKeyDown swallowed the key; otherwise the
        // control still gets it.
        return key == 0;
    }

private:
    // A key goes to the focused control first and then up to its parents: the window sees it once, on the way in.
    bool receivesFirst(QObject* watched) const
    {
        QWidget* focused = QApplication::focusWidget();
        // With the focus in a field of this window, only the field's event counts; with no focus,
        // or focus elsewhere, only the window's own event counts.
        return focused != nullptr && mForm->isAncestorOf(focused) ? watched == focused : watched == mForm;
    }

    QWidget* mForm;
};

class KeyFilter : public QObject
{
public:
    KeyFilter(QObject* parent, qint32 kind) : QObject(parent), mKind(kind) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        // Backspace gives 8, which FilterKeyAscii leaves as it is, so the field handles it; 'x' in
        // a kind 5 field becomes 0 and is swallowed.
        char16_t keyAscii = typedCharacter(*keyEvent);
        if (keyAscii == 0) {
            return false;
        }
        const char16_t typed = keyAscii;
        bsInput::FilterKeyAscii(keyAscii, mKind);
        if (keyAscii == typed) {
            return false;
        }
        if (keyAscii != 0) {
            // The character was changed (a capital): the field receives the new one instead.
            QKeyEvent changed(QEvent::KeyPress, keyEvent->key(), keyEvent->modifiers(), QString(QChar(keyAscii)));
            // The new event passes through this filter again; its capital comes back unchanged
            // there, so it reaches the field.
            QCoreApplication::sendEvent(parent(), &changed);
        }
        return true;
    }

private:
    // The character a key types, with Ctrl and a letter as the control character it stands for; 0 for none.
    static char16_t typedCharacter(const QKeyEvent& event)
    {
        // Shift is masked out so capitals still count; a key with Alt, or with Ctrl but no letter,
        // yields 0 and passes unfiltered.
        const Qt::KeyboardModifiers modifiers = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        if (modifiers == Qt::ControlModifier && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z) {
            return static_cast<char16_t>(event.key() - Qt::Key_A + 1);
        }
        if (modifiers != Qt::NoModifier || event.text().size() != 1) {
            return 0;
        }
        return event.text().at(0).unicode();
    }

    qint32 mKind;
};

} // namespace

namespace bsInput {

void FormKeyDown(int& keyCode, Qt::KeyboardModifiers shift)
{
    // Only Shift, Ctrl and Alt count, so Enter on the keypad, which carries the keypad modifier,
    // is treated like the main Enter key.
    const Qt::KeyboardModifiers mask = shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mask == Qt::NoModifier) {
        if (keyCode == Qt::Key_Return || keyCode == Qt::Key_Enter) {
            keyCode = 0;
            // A Tab keystroke to the focused control moves the focus on, as the Tab key itself would.
            if (QWidget* focused = QApplication::focusWidget()) {
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QCoreApplication::sendEvent(focused, &tab);
            }
        } else if (keyCode == Qt::Key_F1) {
            // F1 leaves keyCode as it is, so the key still reaches the control after the help
            // opens.
            bsHelper::ShowHelp();
        }
    } else if (mask == Qt::AltModifier && keyCode == Qt::Key_F1) {
        keyCode = 0;
        showAboutBox();
    }
}

bool FilterKeyAscii(char16_t& keyAscii, qint32 kind)
{
    // Control characters always return true, even Ctrl+A and Ctrl+Y, which are handled here and
    // then swallowed by setting 0.
    if (keyAscii < FirstPrintable) {
        auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (keyAscii == SelectAll) {
            if (field != nullptr) {
                field->selectAll();
            }
            keyAscii = 0;
        } else if (keyAscii == CutAll) {
            // Without a focused text field the clipboard is only emptied.
            QApplication::clipboard()->clear();
            if (field != nullptr) {
                QApplication::clipboard()->setText(field->text());
                field->clear();
            }
            keyAscii = 0;
        }
        return true;
    }
    // The kind test runs on the character as typed, before kind 7 capitalises it.
    if (!IsValidInput(QString(QChar(keyAscii)), kind)) {
        keyAscii = 0;
        return false;
    }
    if (kind == Kind::UpperCase) {
        keyAscii = QChar(keyAscii).toUpper().unicode();
    }
    return true;
}

bool IsValidInput(const QString& text, qint32 kind)
{
    const QString accepted = acceptedCharacters(kind);
    if (accepted.isEmpty()) {
        return true;
    }
    return std::all_of(text.begin(), text.end(), [&accepted](QChar character) { return accepted.contains(character); });
}

void InstallKeyPreview(QWidget* form)
{
    (new KeyPreview(form))->watch(form);
}

void InstallKeyFilter(QLineEdit* field, qint32 kind)
{
    // The filter is a child of the field, so it is deleted with the field.
    field->installEventFilter(new KeyFilter(field, kind));
}

} // namespace bsInput
