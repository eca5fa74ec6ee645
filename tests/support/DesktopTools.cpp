#include "support/DesktopTools.h"

#include <QProcess>
#include <QTest>

namespace {

// Generous limit against a hung tool; nothing here measures speed.
constexpr int Patience = 15000;

// Runs the tool to its end while this process's events run on: the tool may ask this process for the clipboard.
bool finish(QProcess& process)
{
    return process.waitForStarted(Patience) &&
           QTest::qWaitFor([&process] { return process.state() == QProcess::NotRunning; }, Patience);
}

QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    finish(process);
    return process.readAllStandardOutput();
}

} // namespace

namespace desktoptools {

QString xdotool(const QStringList& arguments)
{
    return QString::fromLocal8Bit(run(QStringLiteral("xdotool"), arguments)).trimmed();
}

QByteArray clipboardContent(const QString& target)
{
    return run(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                         QStringLiteral("-o"), QStringLiteral("-t"), target});
}

bool offerClipboard(const QString& target, const QByteArray& data)
{
    // xclip forks a child that keeps serving the selection; the parent ends once it owns it.
    QProcess process;
    process.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                            QStringLiteral("-t"), target, QStringLiteral("-i")});
    process.write(data);
    process.closeWriteChannel();
    return finish(process) && process.exitCode() == 0;
}

QStringList clipboardTargets()
{
    const QString targets = QString::fromLocal8Bit(clipboardContent(QStringLiteral("TARGETS"))).trimmed();
    return targets.isEmpty() ? QStringList() : targets.split(QLatin1Char('\n'));
}

} // namespace desktoptools
