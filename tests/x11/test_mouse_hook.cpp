// The mouse-hook library on a real X server, clicked with xdotool.

#include "gui/capture/dsmousebinding.h"
#include "support/X11Desktop.h"

#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

namespace {

using x11desktop::Patience;
using x11desktop::xdotool;

// The hook passes these numbers as its callback's first argument; X11 buttons 1, 3 and 2 are the
// left, right and middle buttons.
constexpr int32_t WM_LBUTTONUP = 514;
constexpr int32_t WM_RBUTTONUP = 517;
constexpr int32_t WM_MBUTTONUP = 520;

// One callback invocation: its message and the thread it ran on.
struct Call
{
    int32_t message;
    QThread* thread;
};
// The callback is a plain function pointer with no context argument, so its record is global;
// SetUp clears it before every test.
std::vector<Call> calls;

// Only the message is kept; the other arguments are ignored and the result is always 1.
int32_t recordCall(int32_t message, int32_t, int32_t, int32_t, int32_t)
{
    calls.push_back({message, QThread::currentThread()});
    return 1;
}

// Removes the hook from inside its own callback, so only the first release is recorded.
int32_t removeFromInside(int32_t message, int32_t a2, int32_t a3, int32_t a4, int32_t a5)
{
    recordCall(message, a2, a3, a4, a5);
    dsmouse::SetMouseHook(0, nullptr);
    return 1;
}

// A window that counts the releases it receives itself.
class ClickTarget : public QWidget
{
public:
    // Counts the releases delivered to this window, which shows a click went through the server
    // and was not swallowed.
    int releases = 0;

protected:
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
};

// Clicks at the current pointer position, which SetUp places over the target.
void click(int button)
{
    xdotool({QStringLiteral("click"), QString::number(button)});
}

std::vector<int32_t> messages()
{
    std::vector<int32_t> result;
    for (const Call& call : calls) {
        result.push_back(call.message);
    }
    return result;
}

// Passes once at least count calls exist; tests check for surplus calls separately through
// messages() or calls.size().
bool waitForCalls(std::size_t count)
{
    return QTest::qWaitFor([count] { return calls.size() >= count; }, Patience);
}

class MouseHookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        calls.clear();
        // The window covers x 100 to 400 and y 100 to 300, so the pointer at (250, 200) sits
        // inside it.
        mTarget.setGeometry(100, 100, 300, 200);
        mTarget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&mTarget));
        xdotool({QStringLiteral("mousemove"), QStringLiteral("250"), QStringLiteral("200")});
    }

    // Runs even after a failed test, so no hook stays installed into the next test.
    void TearDown() override { dsmouse::SetMouseHook(0, nullptr); }

    ClickTarget mTarget;
};

} // namespace

TEST_F(MouseHookTest, ReportsEachButtonsReleaseOnTheInstallingThreadWithoutTakingTheClick)
{
    ASSERT_EQ(dsmouse::SetMouseHook(-1, recordCall), 1);
    click(1);
    click(3);
    click(2);
    // A wheel step is a press and release of button 4: not a button the hook reports.
    click(4);
    click(1);
    // After four calls the test waits another 200 ms, so a stray call from the wheel step would
    // still appear.
    ASSERT_TRUE(waitForCalls(4));
    QTest::qWait(200);

    EXPECT_EQ(messages(), (std::vector<int32_t>{WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP, WM_LBUTTONUP}));
    for (const Call& call : calls) {
        EXPECT_EQ(call.thread, QThread::currentThread());
    }
    // Nothing is grabbed: the window under the pointer got every button release itself (the wheel step reaches it
    // as a wheel event).
    EXPECT_TRUE(QTest::qWaitFor([this] { return mTarget.releases == 4; }, Patience)) << mTarget.releases;
}

TEST_F(MouseHookTest, ReportsReleasesWhileAPopUpMenuHoldsThePointer)
{
    ASSERT_EQ(dsmouse::SetMouseHook(-1, recordCall), 1);
    QMenu menu;
    menu.addAction(QStringLiteral("Entry"));
    // The open menu holds the pointer, and the right click must still be reported.
    menu.popup(QPoint(400, 400));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    click(3);
    EXPECT_TRUE(waitForCalls(1));
    EXPECT_EQ(messages(), std::vector<int32_t>{WM_RBUTTONUP});
}

TEST_F(MouseHookTest, StopsReportingWhenRemoved)
{
    ASSERT_EQ(dsmouse::SetMouseHook(-1, recordCall), 1);
    click(1);
    ASSERT_TRUE(waitForCalls(1));
    EXPECT_EQ(dsmouse::SetMouseHook(0, nullptr), 1);
    click(1);
    // The window getting its release shows the click has been through the server.
    ASSERT_TRUE(QTest::qWaitFor([this] { return mTarget.releases == 2; }, Patience));
    QTest::qWait(200);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(MouseHookTest, CanBeRemovedFromInsideItsCallbackAndInstalledAgain)
{
    ASSERT_EQ(dsmouse::SetMouseHook(-1, removeFromInside), 1);
    click(1);
    click(3);
    // The right click after removal must reach the window (two releases) but add no call.
    ASSERT_TRUE(waitForCalls(1));
    ASSERT_TRUE(QTest::qWaitFor([this] { return mTarget.releases == 2; }, Patience));
    QTest::qWait(200);
    EXPECT_EQ(messages(), std::vector<int32_t>{WM_LBUTTONUP});

    // The hook can be installed again after removing itself, and calls keeps the earlier left
    // release, so two calls are expected.
    ASSERT_EQ(dsmouse::SetMouseHook(-1, recordCall), 1);
    click(2);
    EXPECT_TRUE(waitForCalls(2));
    EXPECT_EQ(messages(), (std::vector<int32_t>{WM_LBUTTONUP, WM_MBUTTONUP}));
}
