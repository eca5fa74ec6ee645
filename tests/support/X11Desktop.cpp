/*
 * Prepares a program start and acts on the X11 desktop from outside, as a user's tools would:
 * windows are found with xdotool and closed by the window manager's delete request, and the
 * clipboard is read and filled with xclip. Each tool runs as a child while this process keeps
 * handling events, since the tool may need this process to answer for the clipboard it owns.
 */
#include "support/X11Desktop.h"

#include "core/services/clsSettings.h"
#include "core/services/varnokbinding.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <X11/Xlib.h>

namespace x11desktop {

QString prepareProgramStart()
{
    testenv::freshRegistryDir();
    const QString documents = testenv::homeDir() + QStringLiteral("/Documents");
    // A Pelmora folder left from an earlier start is removed, so its logs do not carry over into
    // this one.
    QDir(documents + QStringLiteral("/Pelmora")).removeRecursively();
    QDir().mkpath(documents);
    varnok::reg_SaveSettingString(
        QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
        QStringLiteral("Personal"), documents);
    // Turns the program's log on in the new store.
    varnok::reg_SaveSettingString(clsSettings::MainKey(), QStringLiteral("Log"), QStringLiteral("1"));
    return documents;
}

namespace {

// Waits for the tool's end while this process's events run on: the tool may ask this process for the clipboard.
bool finish(QProcess& process)
{
    // Patience bounds each of the two waits; false when the tool never started or was still
    // running.
    return process.waitForStarted(Patience) &&
           QTest::qWaitFor([&process] { return process.state() == QProcess::NotRunning; }, Patience);
}

QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    finish(process);
    // Whatever the tool printed, even when it timed out.
    return process.readAllStandardOutput();
}

} // namespace

QString xdotool(const QStringList& arguments)
{
    return QString::fromLocal8Bit(run(QStringLiteral("xdotool"), arguments)).trimmed();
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
    // The decimal window id as xdotool prints it.
    event.xclient.window = windowId.toULong();
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    // Format 32 makes the data a row of longs: the protocol atom first, then the time.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    // Closing the display flushes the queued event to the server; true means only that it was
    // sent, not that the window closed.
    XCloseDisplay(display);
    return sent != 0;
}

QByteArray clipboardContent(const QString& target)
{
    return run(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                         QStringLiteral("-o"), QStringLiteral("-t"), target});
}

namespace {

bool offer(const QString& selection, const QString& target, const QByteArray& data)
{
    // xclip forks a child that keeps serving the selection; the parent ends once the child owns it.
    QProcess process;
    process.start(QStringLiteral("xclip"),
                  {QStringLiteral("-selection"), selection, QStringLiteral("-t"), target, QStringLiteral("-i")});
    process.write(data);
    // End of input lets xclip take the data and hand it to its child.
    process.closeWriteChannel();
    return finish(process) && process.exitCode() == 0;
}

} // namespace

bool offerClipboard(const QString& target, const QByteArray& data)
{
    return offer(QStringLiteral("clipboard"), target, data);
}

bool offerPrimarySelection(const QByteArray& text)
{
    return offer(QStringLiteral("primary"), QStringLiteral("UTF8_STRING"), text);
}

} // namespace x11desktop
