#pragma once
// The keyboard behaviour the windows share: one key handler that sees every key of a window before its controls
// do, and a character filter with a matching text test for fields that take only certain characters.

#include <QString>

class QLineEdit;
class QWidget;

namespace bsInput {

// Input kinds: the set of characters a field accepts. Kind 7 takes any character and turns letters into capitals;
// a kind outside 1 to 10 takes any character.
namespace Kind {
constexpr qint32 Digits = 5;
constexpr qint32 UpperCase = 7;
} // namespace Kind

// Enter without a modifier moves the focus to the next control, F1 opens the help file, Alt+F1 shows the about
// box. keyCode is a Qt key code, set to 0 when the key is swallowed.
void FormKeyDown(int& keyCode, Qt::KeyboardModifiers shift);
// Ctrl+A (1) selects the focused field's whole text, Ctrl+Y (25) cuts it to the clipboard; other control
// characters pass. Any other character stays only when it belongs to the kind (keyAscii becomes 0 otherwise);
// kind 7 turns it into a capital. True when the character stays.
bool FilterKeyAscii(char16_t& keyAscii, qint32 kind);
// True when every character of the text belongs to the kind; the empty text is valid.
bool IsValidInput(const QString& text, qint32 kind);

// Lets the window see every key before its controls, those added later included, and hands it to FormKeyDown. In
// a dialog Enter and Esc stay with its default and cancel buttons.
void InstallKeyPreview(QWidget* form);
// Passes every character typed into the field through FilterKeyAscii.
void InstallKeyFilter(QLineEdit* field, qint32 kind);

} // namespace bsInput
