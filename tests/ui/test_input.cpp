// The shared keyboard handling: the character filter of the port fields and the window key handler.

#include "core/services/MessageBox.h"
#include "gui/widgets/bsInput.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

// Each row pairs a text and a kind number with whether every character must pass. Kind 5 rejects a
// space and a minus. Kind 2 takes minus and comma but not e. Kind 0 takes anything. An empty text
// passes.
TEST(InputFilter, IsValidInputTestsEveryCharacterAgainstTheKind)
{
    struct Case
    {
        QString text;
        qint32 kind;
        bool valid;
    };
    const Case cases[] = {
        {QStringLiteral("8080"), 5, true},
        {QString(), 5, true},
        {QStringLiteral("80 80"), 5, false},
        {QStringLiteral("-1"), 5, false},
        {QStringLiteral("-1,5-"), 2, true},
        {QStringLiteral("-1,5e"), 2, false},
        {QStringLiteral("12:30"), 3, true},
        {QStringLiteral("1.2.2024"), 4, true},
        {QStringLiteral("1.2.2024"), 5, false},
        {QStringLiteral("abc äöü"), 7, true},
        {QStringLiteral("anything at all"), 0, true},
        {QStringLiteral("-12"), 1, true},
        {QStringLiteral("1.5"), 1, false},
        {QStringLiteral("12"), 10, true},
    };
    // The message names the text and the kind, so a failing row among the fourteen can be told
    // apart.
    for (const Case& test : cases) {
        EXPECT_EQ(bsInput::IsValidInput(test.text, test.kind), test.valid)
            << test.text.toStdString() << " kind " << test.kind;
    }
}

// FilterKeyAscii takes the character by reference and rewrites it. A refused one becomes 0 and the
// call returns false. A lowercase letter under UpperCase becomes uppercase. The control character
// 8 passes Digits unchanged, so Backspace keeps working.
TEST(InputFilter, FilterKeyAsciiDropsForeignCharactersAndRaisesKind7)
{
    char16_t digit = u'8';
    EXPECT_TRUE(bsInput::FilterKeyAscii(digit, bsInput::Kind::Digits));
    EXPECT_EQ(digit, u'8');
    char16_t letter = u'a';
    EXPECT_FALSE(bsInput::FilterKeyAscii(letter, bsInput::Kind::Digits));
    EXPECT_EQ(letter, 0);
    char16_t lower = u'a';
    EXPECT_TRUE(bsInput::FilterKeyAscii(lower, bsInput::Kind::UpperCase));
    EXPECT_EQ(lower, u'A');
    char16_t backspace = 8;
    EXPECT_TRUE(bsInput::FilterKeyAscii(backspace, bsInput::Kind::Digits));
    EXPECT_EQ(backspace, 8);
}

namespace {

// A shown, active window with two text fields, the focus in the first.
class TwoFields : public ::testing::Test
{
protected:
    // Showing and activating the window before setting the focus lets the tests' focus checks
    // report the first field as focused.
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        window.show();
        QApplication::setActiveWindow(&window);
        first->setFocus();
    }

    // It is declared before the two fields, so it exists when their initialisers pass it as
    // parent. As their parent it also deletes them, so the raw pointers need no cleanup.
    QWidget window;
    QLineEdit* first = new QLineEdit(&window);
    QLineEdit* second = new QLineEdit(&window);
};

} // namespace

TEST_F(TwoFields, APortFieldTakesDigitsSelectsAndCutsWithControlKeys)
{
    QLineEdit* field = first;
    QLineEdit* upper = second;
    // Each field gets its own kind, so the same keystrokes are treated differently by the two.
    bsInput::InstallKeyFilter(field, bsInput::Kind::Digits);
    bsInput::InstallKeyFilter(upper, bsInput::Kind::UpperCase);

    // The Digits filter drops the a, so 8a0 leaves 80.
    QTest::keyClicks(field, QStringLiteral("8a0"));
    EXPECT_EQ(field->text(), QStringLiteral("80"));
    // Backspace passes the filter as character 8 and removes the 0.
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QStringLiteral("8"));
    QTest::keyClicks(field, QStringLiteral("080"));
    // With the cursor inside the text, Ctrl+A must still select all of it, and Ctrl+Y then cuts
    // the selection into the clipboard.
    field->setCursorPosition(1);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(field->selectedText(), QStringLiteral("8080"));
    QTest::keyClick(field, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("8080"));

    upper->setFocus();
    // Digits pass the UpperCase filter unchanged while letters are raised.
    QTest::keyClicks(upper, QStringLiteral("ab1"));
    EXPECT_EQ(upper->text(), QStringLiteral("AB1"));
}

TEST_F(TwoFields, EnterWithoutAModifierMovesTheFocusOn)
{
    // It is installed on the window rather than on a field, so it sees keys aimed at either field.
    bsInput::InstallKeyPreview(&window);

    // Shift+Return carries a modifier and leaves the focus where it is.
    QTest::keyClick(first, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(first->hasFocus());
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(second->hasFocus());
    // The keypad's Enter counts as unmodified too, and from the last field the focus wraps round
    // to the first.
    QTest::keyClick(second, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(first->hasFocus());
}
