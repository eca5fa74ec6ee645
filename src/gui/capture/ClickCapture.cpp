#include "gui/capture/ClickCapture.h"

#include "core/platform/ProgramError.h"
#include "core/services/bsLogFile.h"
#include "gui/capture/CaptureHelpers.h"
#include "gui/capture/LocalWait.h"
#include "gui/capture/MouseHook.h"
#include "gui/capture/dsmousebinding.h"
#include "gui/x11/X11DesktopInput.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>

namespace {

using namespace std::chrono_literals;

constexpr auto TimerInterval = 10ms;
constexpr auto KeyPollInterval = 10ms;
constexpr auto SettleTime = 5ms;
constexpr int MaxAttempts = 3;

// Why the hook could not be installed; empty when it was.
QString installHook()
{
    try {
        if (dsmouse::SetMouseHook(-1, MouseHookCallback) == 0) {
            return QStringLiteral("the X server lacks XInput 2.1, which the mouse hook reads");
        }
    } catch (const ProgramError& error) {
        return error.Description();
    }
    return {};
}

} // namespace

ClickCapture::ClickCapture(QObject* parent) : QObject(parent)
{
    Timer1.setInterval(TimerInterval);
    connect(&Timer1, &QTimer::timeout, this, &ClickCapture::Timer1_Timer);
    HookTimer = &Timer1;
}

ClickCapture::~ClickCapture()
{
    Remove();
}

bool ClickCapture::Install()
{
    QString whyNot;
    std::unique_ptr<DesktopInput> input = x11input::open(whyNot);
    if (input) {
        whyNot = installHook();
    }
    if (!whyNot.isEmpty()) {
        bsLogFile::WriteAppLog(QStringLiteral("Click-to-send is off: ") + whyNot, true);
        return false;
    }
    desktopinput::setCurrent(std::move(input));
    mBolInstalled = true;
    return true;
}

void ClickCapture::Remove()
{
    Timer1.stop();
    endCapture({});
    if (!mBolInstalled) {
        return;
    }
    mBolInstalled = false;
    HookActive = false;
    // The desktop input stays: a capture under way still lets go of a button it pressed.
    dsmouse::SetMouseHook(0, nullptr);
}

ClickCapture::Reach ClickCapture::SessionReach()
{
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariable("XDG_SESSION_TYPE") != QLatin1String("wayland")) {
        return Reach::AllApplications;
    }
    return QGuiApplication::platformName() == QLatin1String("xcb") ? Reach::X11ApplicationsOnly : Reach::None;
}

void ClickCapture::Timer1_Timer()
{
    if (mBolCapturing) {
        return;
    }
    Timer1.stop();
    mBolCapturing = true;
    QPointer<ClickCapture> alive(this);
    const std::optional<QString> text = captureAtCursor();
    if (!alive) {
        return;
    }
    if (text) {
        finishAttempt(*text);
    } else {
        endCapture({});
    }
    mBolCapturing = false;
}

std::optional<QString> ClickCapture::captureAtCursor()
{
    QPointer<ClickCapture> alive(this);
    const auto stillWanted = [&alive] { return alive && HookActive; };
    localwait::until([] { return !bsHelper::IsKeyDown(HookAddKey); }, KeyPollInterval, -1ms);
    if (!stillWanted()) {
        return std::nullopt;
    }
    localwait::pause(SettleTime);
    if (!stillWanted()) {
        return std::nullopt;
    }
    bsHelper::DoubleClickAtCursor();
    QCoreApplication::processEvents();
    if (!stillWanted()) {
        return std::nullopt;
    }
    return bsHelper::CopySelectedText(mClipboard);
}

void ClickCapture::finishAttempt(const QString& text)
{
    if (!text.isEmpty()) {
        endCapture(text);
        emit textCaptured(text);
    } else if (++mLngFailedAttempts >= MaxAttempts) {
        endCapture({});
        emit nothingCaptured();
    } else {
        Timer1.start();
    }
}

void ClickCapture::endCapture(const QString& captured)
{
    mLngFailedAttempts = 0;
    mClipboard.release(captured);
}
