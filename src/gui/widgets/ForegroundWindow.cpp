#include "gui/widgets/ForegroundWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>

// Named before Xlib defines a macro of the same name.
constexpr QEvent::Type ExposeEvent = QEvent::Expose;

// Xlib's macros clash with Qt's names: its headers come last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

Display* x11Display()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

bool windowManagerSupports(Display* display, Atom feature)
{
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM, &type, &format,
                           &count, &remaining, &data) != Success ||
        data == nullptr) {
        return false;
    }
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    const bool found = std::find(atoms, atoms + count, feature) != atoms + count;
    XFree(data);
    return found;
}

// The request comes from a socket, not from user input, so Qt's last X time stamp is older than the focus of the
// window the user works in and the server or the window manager would ignore Qt's own request. A request with the
// current time, announced to a window manager as coming from a pager, is honoured.
void activate(Display* display, Window window)
{
    const Atom activeWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    if (windowManagerSupports(display, activeWindow)) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = activeWindow;
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
    } else {
        XRaiseWindow(display, window);
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
    }
    XFlush(display);
}

// Waits for the window to be mapped: the focus can only go to a window on screen.
class ActivateWhenExposed : public QObject
{
public:
    ActivateWhenExposed(QWindow* window, Display* display) : QObject(window), mDisplay(display)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = static_cast<QWindow*>(watched);
        if (event->type() == ExposeEvent && window->isExposed()) {
            activate(mDisplay, window->winId());
            deleteLater();
        }
        return false;
    }

private:
    Display* mDisplay;
};

} // namespace

namespace ui {

void SetForegroundWindow(QWidget* window)
{
    Display* display = x11Display();
    QWindow* handle = window->windowHandle();
    if (display == nullptr || handle == nullptr) {
        return;
    }
    if (handle->isExposed()) {
        activate(display, handle->winId());
    } else {
        new ActivateWhenExposed(handle, display);
    }
}

} // namespace ui
