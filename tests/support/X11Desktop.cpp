#include "support/X11Desktop.h"

#include "app/clsSettings.h"
#include "app/varnokbinding.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include <X11/Xlib.h>

namespace x11desktop {

QString prepareProgramStart()
{
    testenv::freshRegistryDir();
    const QString documents = testenv::homeDir() + QStringLiteral("/Documents");
    QDir(documents + QStringLiteral("/Pelmora")).removeRecursively();
    QDir().mkpath(documents);
    varnok::reg_SaveSettingString(
        QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
        QStringLiteral("Personal"), documents);
    varnok::reg_SaveSettingString(clsSettings::MainKey(), QStringLiteral("Log"), QStringLiteral("1"));
    return documents;
}

QString xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished(Patience);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

QStringList visibleWindowsNamed(const QString& caption)
{
    const QString found = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                   QLatin1Char('^') + QRegularExpression::escape(caption) + QLatin1Char('$')});
    return found.isEmpty() ? QStringList() : found.split(QLatin1Char('\n'));
}

bool requestClose(const QString& windowId)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = windowId.toULong();
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XCloseDisplay(display);
    return sent != 0;
}

} // namespace x11desktop
