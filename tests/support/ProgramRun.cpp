/*
 * Starts the program as a child process with the display and library-path variables removed, and
 * waits for it while this process's events keep running.
 */
#include "support/ProgramRun.h"

#include <QEventLoop>

namespace programrun {

void startWithoutDisplay(QProcess& program, const QStringList& arguments, const QString& programFile)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LD_LIBRARY_PATH"}) {
        environment.remove(QLatin1String(name));
    }
    program.setProcessEnvironment(environment);
    program.start(programFile, arguments);
}

Outcome finish(QProcess& program)
{
    if (program.state() != QProcess::NotRunning) {
        // A local loop instead of waitForFinished lets a fake server in this process answer the
        // child meanwhile; an error such as a failed start also ends the wait.
        QEventLoop loop;
        QObject::connect(&program, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&program, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        loop.exec();
    }
    program.waitForFinished();
    // A crash gives -1 in place of an exit code.
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            QString::fromUtf8(program.readAllStandardOutput()), QString::fromUtf8(program.readAllStandardError())};
}

} // namespace programrun
