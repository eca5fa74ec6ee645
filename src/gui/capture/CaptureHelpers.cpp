#include "gui/capture/CaptureHelpers.h"

#include "core/platform/DesktopInput.h"
#include "gui/capture/CaptureClipboard.h"
#include "gui/capture/LocalWait.h"

namespace {

using namespace std::chrono_literals;

// A menu closes within a few frames of Escape; one that stays open is left to the user.
constexpr auto MenuCloseTimeout = 500ms;
constexpr auto PollInterval = 10ms;
// GTK takes a press released in the same instant for no click at all: each click holds the button this long.
constexpr auto ButtonHoldTime = 25ms;

} // namespace

namespace bsHelper {

bool IsKeyDown(qint32 virtualKey)
{
    return desktopinput::current().isKeyDown(virtualKey);
}

void DoubleClickAtCursor()
{
    if (desktopinput::current().pointerHeldByOther()) {
        desktopinput::current().pressEscape();
        localwait::until([] { return !desktopinput::current().pointerHeldByOther(); }, PollInterval, MenuCloseTimeout);
    }
    for (int click = 0; click < 2; ++click) {
        desktopinput::current().setLeftButton(true);
        localwait::pause(ButtonHoldTime);
        desktopinput::current().setLeftButton(false);
    }
}

QString CopySelectedText(CaptureClipboard& clipboard)
{
    clipboard.hold();
    desktopinput::current().pressCopyKeys();
    return clipboard.awaitText();
}

} // namespace bsHelper
