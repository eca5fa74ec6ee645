// Watches the X display for button releases without grabbing anything: XInput 2.1 raw events selected on the root
// window of a connection of our own. Raw events reach every client that asked for them, even while another client
// grabs the pointer (an open context menu), and no client has to wait for us. The connection is read through a
// socket notifier, so the callback runs on the installing thread's event loop and no thread of ours polls.

#include "dsmouse/dsmouse.h"

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>
#include <QTimer>

#include <memory>

// Xlib's macros clash with Qt's names: its headers come last.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace {

constexpr int32_t WM_LBUTTONUP = 0x202;
constexpr int32_t WM_RBUTTONUP = 0x205;
constexpr int32_t WM_MBUTTONUP = 0x208;

// X buttons 1, 2 and 3 are left, middle and right; wheel steps and extra buttons report nothing.
int32_t buttonUpMessage(int button)
{
    switch (button) {
    case 1:
        return WM_LBUTTONUP;
    case 2:
        return WM_MBUTTONUP;
    case 3:
        return WM_RBUTTONUP;
    default:
        return 0;
    }
}

class Hook
{
public:
    // Null when the display or the extension is missing.
    static std::unique_ptr<Hook> open(MouseHookProc callback);
    ~Hook();
    Hook(const Hook&) = delete;
    Hook& operator=(const Hook&) = delete;

    void setCallback(MouseHookProc callback) { mCallback = callback; }
    bool dispatching() const { return mDispatching; }
    // Stops reporting; the hook is destroyed when the current dispatch returns.
    void retire();

private:
    Hook(Display* display, int opcode, MouseHookProc callback);
    void dispatch();
    // Reports one event if it is a release of a reported button.
    void report(XEvent& event);

    Display* mDisplay;
    int mOpcode;
    MouseHookProc mCallback;
    QSocketNotifier mNotifier;
    bool mDispatching = false;
    bool mRetired = false;
};

std::unique_ptr<Hook> installed;

bool selectRawReleases(Display* display)
{
    int major = 2;
    int minor = 1;
    if (XIQueryVersion(display, &major, &minor) != Success || major * 100 + minor < 201) {
        return false;
    }
    unsigned char bits[XIMaskLen(XI_RawButtonRelease)] = {};
    XISetMask(bits, XI_RawButtonRelease);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof(bits)), bits};
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    XFlush(display);
    return true;
}

std::unique_ptr<Hook> Hook::open(MouseHookProc callback)
{
    if (QAbstractEventDispatcher::instance() == nullptr) {
        return nullptr;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return nullptr;
    }
    int opcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &firstEvent, &firstError) ||
        !selectRawReleases(display)) {
        XCloseDisplay(display);
        return nullptr;
    }
    return std::unique_ptr<Hook>(new Hook(display, opcode, callback));
}

Hook::Hook(Display* display, int opcode, MouseHookProc callback)
    : mDisplay(display), mOpcode(opcode), mCallback(callback),
      mNotifier(ConnectionNumber(display), QSocketNotifier::Read)
{
    QObject::connect(&mNotifier, &QSocketNotifier::activated, [this] { dispatch(); });
}

Hook::~Hook()
{
    XCloseDisplay(mDisplay);
}

void Hook::retire()
{
    mRetired = true;
    mNotifier.setEnabled(false);
}

void Hook::dispatch()
{
    mDispatching = true;
    // XPending reads what the socket holds; events Xlib has already buffered would not wake the notifier again.
    while (!mRetired && XPending(mDisplay) > 0) {
        XEvent event;
        XNextEvent(mDisplay, &event);
        report(event);
    }
    mDispatching = false;
}

void Hook::report(XEvent& event)
{
    XGenericEventCookie& cookie = event.xcookie;
    if (cookie.type != GenericEvent || cookie.extension != mOpcode || !XGetEventData(mDisplay, &cookie)) {
        return;
    }
    int32_t message = 0;
    if (cookie.evtype == XI_RawButtonRelease) {
        message = buttonUpMessage(static_cast<const XIRawEvent*>(cookie.data)->detail);
    }
    XFreeEventData(mDisplay, &cookie);
    if (message != 0 && mCallback != nullptr) {
        mCallback(message, 0, 0, 0, 0);
    }
}

// A hook removed from inside its own callback lives on until its dispatch loop has returned.
void remove()
{
    if (installed && installed->dispatching()) {
        installed->retire();
        QTimer::singleShot(0, QAbstractEventDispatcher::instance(),
                           [hook = std::shared_ptr<Hook>(std::move(installed))] {});
    }
    installed.reset();
}

} // namespace

DSMOUSE_EXPORT int32_t SetMouseHook(int32_t install, MouseHookProc callback)
{
    if (install == 0) {
        remove();
        return 1;
    }
    if (installed) {
        installed->setCallback(callback);
        return 1;
    }
    installed = Hook::open(callback);
    return installed ? 1 : 0;
}
