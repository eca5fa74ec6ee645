#include "gui/x11/X11DesktopInput.h"

#include <QGuiApplication>

// Xlib's macros clash with Qt's names: its headers come last.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

constexpr unsigned int LeftButton = 1;

class X11DesktopInput : public DesktopInput
{
public:
    explicit X11DesktopInput(Display* display) : mDisplay(display) {}

    bool isKeyDown(qint32 virtualKey) override
    {
        const unsigned int mask = modifierMask(virtualKey);
        XkbStateRec state{};
        if (mask == 0 || XkbGetState(mDisplay, XkbUseCoreKbd, &state) != Success) {
            return false;
        }
        // Base modifiers come from keys held down, not from latched or locked ones (Caps Lock).
        return (state.base_mods & mask) != 0;
    }

    void setLeftButton(bool down) override
    {
        XTestFakeButtonEvent(mDisplay, LeftButton, down ? True : False, CurrentTime);
        XSync(mDisplay, False);
    }

    void pressCopyKeys() override
    {
        const KeyCode control = XKeysymToKeycode(mDisplay, XK_Control_L);
        const KeyCode letter = XKeysymToKeycode(mDisplay, XK_c);
        XTestFakeKeyEvent(mDisplay, control, True, CurrentTime);
        XTestFakeKeyEvent(mDisplay, letter, True, CurrentTime);
        XTestFakeKeyEvent(mDisplay, control, False, CurrentTime);
        XTestFakeKeyEvent(mDisplay, letter, False, CurrentTime);
        XSync(mDisplay, False);
    }

    bool pointerHeldByOther() override
    {
        // Only a grab of another client makes this fail; a successful test grab is let go at once.
        const int result = XGrabPointer(mDisplay, DefaultRootWindow(mDisplay), False, 0, GrabModeAsync, GrabModeAsync,
                                        0, 0, CurrentTime);
        if (result == GrabSuccess) {
            XUngrabPointer(mDisplay, CurrentTime);
            XFlush(mDisplay);
        }
        return result == AlreadyGrabbed;
    }

    void pressEscape() override
    {
        const KeyCode escape = XKeysymToKeycode(mDisplay, XK_Escape);
        XTestFakeKeyEvent(mDisplay, escape, True, CurrentTime);
        XTestFakeKeyEvent(mDisplay, escape, False, CurrentTime);
        XSync(mDisplay, False);
    }

private:
    unsigned int modifierMask(qint32 virtualKey) const
    {
        switch (virtualKey) {
        case desktopinput::VK_SHIFT:
            return ShiftMask;
        case desktopinput::VK_CONTROL:
            return ControlMask;
        case desktopinput::VK_MENU:
            // Alt is whichever modifier the Alt key is mapped to, usually Mod1.
            return XkbKeysymToModifiers(mDisplay, XK_Alt_L);
        default:
            return 0;
        }
    }

    Display* mDisplay;
};

} // namespace

namespace x11input {

std::unique_ptr<DesktopInput> open(QString& whyNot)
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (display == nullptr) {
        whyNot = QStringLiteral("not an X11 session (display platform \"%1\")").arg(QGuiApplication::platformName());
        return nullptr;
    }
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
        whyNot = QStringLiteral("the X server lacks the XTEST extension");
        return nullptr;
    }
    int opcode = 0;
    major = XkbMajorVersion;
    minor = XkbMinorVersion;
    if (!XkbQueryExtension(display, &opcode, &eventBase, &errorBase, &major, &minor)) {
        whyNot = QStringLiteral("the X server lacks the XKEYBOARD extension");
        return nullptr;
    }
    return std::make_unique<X11DesktopInput>(display);
}

} // namespace x11input
