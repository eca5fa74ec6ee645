#pragma once
// Input that the click-to-send capture reads from and gives to the desktop: the state of the modifier keys and
// synthetic clicks and keystrokes that other applications take as the user's own. The X11 backend is the real one;
// without it a backend that sees no key down and sends nothing stands in, and tests install their own.

#include <QtGlobal>

#include <memory>

class DesktopInput
{
public:
    DesktopInput() = default;
    virtual ~DesktopInput() = default;
    DesktopInput(const DesktopInput&) = delete;
    DesktopInput& operator=(const DesktopInput&) = delete;
    DesktopInput(DesktopInput&&) = delete;
    DesktopInput& operator=(DesktopInput&&) = delete;

    // True while the key with this virtual-key code is held: 16 Shift, 17 Ctrl, 18 Alt; false for other codes.
    virtual bool isKeyDown(qint32 virtualKey) = 0;
    // Presses (down) or releases the left button where the pointer is.
    virtual void setLeftButton(bool down) = 0;
    // Ctrl+C for whichever window has the keyboard focus: Ctrl down, C down, Ctrl up, C up.
    virtual void pressCopyKeys() = 0;
    // True while another application holds the pointer, as an open pop-up menu does.
    virtual bool pointerHeldByOther() = 0;
    // Escape for whichever window has the keyboard focus; closes an open pop-up menu.
    virtual void pressEscape() = 0;
};

namespace desktopinput {

// Virtual-key codes of the modifiers.
constexpr qint32 VK_SHIFT = 16;
constexpr qint32 VK_CONTROL = 17;
constexpr qint32 VK_MENU = 18;

// The backend in use; the inactive one until another is installed.
DesktopInput& current();
// Installs a backend; null goes back to the inactive one.
void setCurrent(std::unique_ptr<DesktopInput> backend);

} // namespace desktopinput
