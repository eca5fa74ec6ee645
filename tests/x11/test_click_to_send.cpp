// Click-to-send from end to end: the whole program on a real X server, a GTK text editor showing phone numbers,
// the modifier and the clicks from xdotool, the clipboard read with xclip, the send going to a fake gateway.

#include "support/PhoneEditor.h"
#include "support/ProgramFixture.h"
#include "support/X11Desktop.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using x11desktop::Patience;
using x11desktop::xdotool;

const QByteArray UserText = "words the user copied";

QStringList arguments(const char* list)
{
    return QString::fromLatin1(list).split(QLatin1Char(' '));
}

void moveTo(const QPoint& point)
{
    xdotool({QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())});
}

class ClickToSendTest : public ProgramFixture
{
protected:
    static void SetUpTestSuite()
    {
        editor = new PhoneEditor;
        ASSERT_TRUE(editor->start());
    }
    static void TearDownTestSuite()
    {
        delete editor;
        editor = nullptr;
    }

    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_NE(editor, nullptr);
        useFakeGateway(mServer);
        // Alt with the right button, the editor's context-menu button.
        store(QStringLiteral("MouseButton"), QStringLiteral("2"));
        store(QStringLiteral("AddKey"), QStringLiteral("18"));
        ASSERT_NE(start(), nullptr);
        editor->focus();
    }

    // Holds Alt, clicks the button at the point and lets Alt go, in one run of xdotool: the capture starts while
    // this test waits for the tool.
    static void altClick(const QPoint& point, const char* button)
    {
        moveTo(point);
        xdotool(arguments("keydown alt click") << QString::fromLatin1(button) << arguments("sleep 0.1 keyup alt"));
    }

    static bool sendDialogOpens()
    {
        return QTest::qWaitFor([] { return openSendDialog() != nullptr; }, Patience);
    }

    static PhoneEditor* editor;
    FakeServer mServer;
};

PhoneEditor* ClickToSendTest::editor = nullptr;

} // namespace

TEST_F(ClickToSendTest, AModifierClickOnANumberOpensTheSendDialogWithItAndTheMessageGoesToIt)
{
    ASSERT_TRUE(x11desktop::offerClipboard(QStringLiteral("UTF8_STRING"), UserText));
    altClick(PhoneEditor::onNumber(2), "3");
    ASSERT_TRUE(sendDialogOpens());
    frmSMSSender* dialog = openSendDialog();
    EXPECT_EQ(dialog->txRecipient()->text(), PhoneEditor::Number);
    EXPECT_EQ(x11desktop::clipboardContent(QStringLiteral("UTF8_STRING")), UserText);

    // The dialog has the focus, in its message field: the user types the message and presses Enter.
    ASSERT_TRUE(QTest::qWaitFor([dialog] { return dialog->txMessage()->hasFocus(); }, Patience));
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), QStringLiteral("Call me back")});
    xdotool(arguments("key Return"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return mServer.connectionCount() == 1; }, Patience));
    const QByteArray request = mServer.requests().value(0);
    EXPECT_TRUE(request.contains("&to=4917012345678&text=Call+me+back ")) << request.constData();
}

TEST_F(ClickToSendTest, TheClipboardComesBackInAFormatOtherThanText)
{
    const QByteArray png = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ/pLvAAAAAElFTkSuQmCC");
    ASSERT_TRUE(x11desktop::offerClipboard(QStringLiteral("image/png"), png));
    altClick(PhoneEditor::onNumber(4), "3");
    ASSERT_TRUE(sendDialogOpens());
    EXPECT_EQ(openSendDialog()->txRecipient()->text(), PhoneEditor::Number);
    EXPECT_EQ(x11desktop::clipboardContent(QStringLiteral("image/png")), png);
}

TEST_F(ClickToSendTest, ClicksWithoutTheModifierWithAnotherButtonOrWithTheTemplateEditorOpenDoNothing)
{
    moveTo(PhoneEditor::onNumber(1));
    xdotool(arguments("click 3 sleep 0.2 key Escape"));
    altClick(PhoneEditor::onNumber(1), "1");
    QTest::qWait(500);
    EXPECT_EQ(openSendDialog(), nullptr);

    // The modifier-click comes while the template editor's modal loop runs.
    bool dialogWhileEditorOpen = true;
    QTimer::singleShot(200, [&dialogWhileEditorOpen] {
        auto* templates = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(templates, nullptr);
        altClick(PhoneEditor::onNumber(3), "3");
        QTest::qWait(500);
        dialogWhileEditorOpen = openSendDialog() != nullptr;
        templates->reject();
    });
    mainWindow()->findChild<QPushButton*>(QStringLiteral("cmdTemplates"))->click();
    editor->focus();
    xdotool(arguments("key Escape"));
    EXPECT_FALSE(dialogWhileEditorOpen);
}

TEST_F(ClickToSendTest, AModifierClickOnEmptySpaceOpensAnEmptySendDialogAfterThreeAttempts)
{
    altClick(PhoneEditor::onEmptySpace(), "3");
    ASSERT_TRUE(sendDialogOpens());
    EXPECT_TRUE(openSendDialog()->txRecipient()->text().isEmpty());
}
