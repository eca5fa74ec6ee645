// The capture with the real hook and X11 input against a GTK text editor, clicked with xdotool.

#include "capture/ClickCapture.h"
#include "capture/MouseHook.h"
#include "platform/DesktopInput.h"
#include "support/X11Desktop.h"
#include "x11/PhoneEditor.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using x11desktop::Patience;
using x11desktop::xdotool;

// The hook's message number for a right-button release, which xdotool produces with button 3;
// SetUp makes it the button the capture reacts to.
constexpr qint32 WM_RBUTTONUP = 517;

// Splits on single spaces with no quoting, so no argument passed this way can contain a space.
QStringList arguments(const char* list)
{
    return QString::fromLatin1(list).split(QLatin1Char(' '));
}

// The capture may already have ended while xdotool ran.
bool arrives(const QSignalSpy& spy)
{
    // Returns true as soon as the spy holds exactly one emission, or false after Patience.
    return QTest::qWaitFor([&spy] { return spy.size() == 1; }, Patience);
}

// A separate xdotool run, so the pointer is already over the point when a later run presses the
// button.
void moveTo(const QPoint& point)
{
    xdotool({QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())});
}

class CaptureInEditorTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // One editor window serves every test of the suite, and TearDownTestSuite deletes it.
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
        ASSERT_NE(editor, nullptr);
        // The editor is focused before the hook goes in, so the clicks land in its text.
        editor->focus();
        ASSERT_TRUE(mCapture.Install());
        // These hook settings are made after Install succeeds: right-button releases with Alt
        // (desktopinput::VK_MENU) as the key to hold.
        HookActive = true;
        HookButtonMessage = WM_RBUTTONUP;
        HookAddKey = desktopinput::VK_MENU;
    }

    // Each test installs its own capture in SetUp, so each one is removed here, whatever the
    // result.
    void TearDown() override { mCapture.Remove(); }

    // Holds Alt, clicks the right button at the point and lets Alt go, in one run of xdotool: the capture starts
    // while this test waits for it.
    void altRightClick(const QPoint& point)
    {
        moveTo(point);
        // The 0.1 s pause keeps Alt held past the button release.
        xdotool(arguments("keydown alt click 3 sleep 0.1 keyup alt"));
    }

    static PhoneEditor* editor;
    ClickCapture mCapture;
};

PhoneEditor* CaptureInEditorTest::editor = nullptr;

} // namespace

TEST_F(CaptureInEditorTest, CopiesTheClickedNumberAndPutsThePlainTextClipboardBack)
{
    // The clipboard is offered before the click and is expected to hold the same text once the
    // capture has ended.
    ASSERT_TRUE(x11desktop::offerClipboard(QStringLiteral("UTF8_STRING"), "words the user copied"));
    QSignalSpy captured(&mCapture, &ClickCapture::textCaptured);
    altRightClick(PhoneEditor::onNumber(2));
    ASSERT_TRUE(arrives(captured));
    // The signal's first argument is the captured text.
    EXPECT_EQ(captured.takeFirst().value(0).toString(), PhoneEditor::Number);
    EXPECT_EQ(x11desktop::clipboardContent(QStringLiteral("UTF8_STRING")), "words the user copied");
}

TEST_F(CaptureInEditorTest, PutsAnImageClipboardBack)
{
    // Offered as image/png and compared byte for byte after the capture, so the clipboard must
    // come back unchanged in a non-text format.
    const QByteArray png = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ/pLvAAAAAElFTkSuQmCC");
    ASSERT_TRUE(x11desktop::offerClipboard(QStringLiteral("image/png"), png));
    QSignalSpy captured(&mCapture, &ClickCapture::textCaptured);
    altRightClick(PhoneEditor::onNumber(4));
    ASSERT_TRUE(arrives(captured));
    EXPECT_EQ(x11desktop::clipboardContent(QStringLiteral("image/png")), png);
}

TEST_F(CaptureInEditorTest, IgnoresClicksWithoutTheModifierOrWithAnotherButton)
{
    QSignalSpy captured(&mCapture, &ClickCapture::textCaptured);
    QSignalSpy nothing(&mCapture, &ClickCapture::nothingCaptured);
    moveTo(PhoneEditor::onNumber(1));
    // A right click without Alt, then Escape to dismiss whatever that click opened in the editor,
    // then Alt with the left button: none of these may start a capture.
    xdotool(arguments("click 3"));
    xdotool(arguments("key Escape"));
    xdotool(arguments("keydown alt click 1 keyup alt"));
    // Nothing is expected to arrive, so the test waits a fixed time and then checks both spies.
    QTest::qWait(500);
    EXPECT_TRUE(captured.isEmpty());
    EXPECT_TRUE(nothing.isEmpty());
}

TEST_F(CaptureInEditorTest, EndsWithNothingAfterThreeAttemptsOnEmptySpace)
{
    QSignalSpy captured(&mCapture, &ClickCapture::textCaptured);
    QSignalSpy nothing(&mCapture, &ClickCapture::nothingCaptured);
    // On empty space the capture finds no text and ends with nothingCaptured rather than
    // textCaptured.
    altRightClick(PhoneEditor::onEmptySpace());
    ASSERT_TRUE(arrives(nothing));
    EXPECT_TRUE(captured.isEmpty());
}
