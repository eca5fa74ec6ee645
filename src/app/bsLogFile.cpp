#include "app/bsLogFile.h"

#include "app/MessageBox.h"
#include "app/ProgramError.h"
#include "app/clsSettings.h"
#include "app/globals.h"
#include "platform/codepage.h"

#include <QDateTime>
#include <QFile>

#include <sys/file.h>

namespace {

const QString CrLf = QStringLiteral("\r\n");

bool logSwitchOn()
{
    return Settings && Settings->DoLog();
}

QDateTime localTime()
{
    return QDateTime::currentDateTime();
}

bsLogFile::Clock& currentClock()
{
    static bsLogFile::Clock clock = localTime;
    return clock;
}

QString timeStamp()
{
    return currentClock()().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

[[noreturn]] void raiseFileError(const QFile& file)
{
    throw ProgramError(ErrorNumber::PathFileAccess, QStringLiteral("bsLogFile"),
                       QStringLiteral("Path/File access error: ") + file.fileName() + QStringLiteral(" (") +
                           file.errorString() + QLatin1Char(')'));
}

void openForAppend(QFile& file)
{
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        raiseFileError(file);
    }
}

// One write call on an O_APPEND file, so entries of two processes never interleave inside a line.
void writeAll(QFile& file, const QByteArray& bytes)
{
    if (file.write(bytes) != bytes.size()) {
        raiseFileError(file);
    }
}

void appendEntry(const QString& path, const QString& entry)
{
    QFile file(path);
    openForAppend(file);
    writeAll(file, codepage::toAnsi(entry));
}

// Number, source and description of the error being handled.
ProgramError currentError()
{
    try {
        const std::exception_ptr error = std::current_exception();
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const ProgramError& error) {
        return error;
    } catch (const std::exception& error) {
        return ProgramError(0, AppTitle, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        return ProgramError(0, AppTitle, QStringLiteral("Unknown error"));
    }
    return ProgramError(0, QString(), QString());
}

} // namespace

namespace bsLogFile {

void WriteAppLog(const QString& text, bool force)
{
    if (!force && !logSwitchOn()) {
        return;
    }
    appendEntry(AppLogFile, timeStamp() + QLatin1Char('*') + text + CrLf);
}

void WriteTrace(bool sent, const QString& head, const QString& body)
{
    if (!logSwitchOn()) {
        return;
    }
    const QString direction = sent ? QStringLiteral("S*") : QStringLiteral("R*");
    appendEntry(TraceFile, timeStamp() + QLatin1Char('*') + direction + head + QLatin1Char('*') + CrLf + body + CrLf);
}

void LogError(const QString& place, bool showBox)
{
    const ProgramError error = currentError();
    WriteAppLog(place + QStringLiteral(" No=") + QString::number(error.Number()) + QStringLiteral(" Src=") +
                    error.Source() + QStringLiteral(" Desc=") + error.Description(),
                true);
    if (showBox) {
        bsHelper::ShowMessageBox(error.Description(), bsHelper::BoxIcon::Error);
    }
}

void WriteSmsLog(const QString& target, const QString& text, bool success, const QString& serverMessage)
{
    if (!Settings || !Settings->DoLogSMS()) {
        return;
    }
    QString message = serverMessage;
    message.replace(QLatin1Char('\r'), QLatin1Char('|')).replace(QLatin1Char('\n'), QLatin1Char('|'));
    const QChar tab = QLatin1Char('\t');
    QString entry = timeStamp() + tab + target + tab + text + tab +
                    (success ? QStringLiteral("True") : QStringLiteral("False")) + tab + message + CrLf;

    QFile file(SmsLogFile);
    openForAppend(file);
    // Held while the length is asked and the entry written, so two writers cannot both add the header.
    ::flock(file.handle(), LOCK_EX);
    if (file.size() == 0) {
        entry.prepend(QStringLiteral("Time\tTarget\tSMS\tSuccess\tServer-Message") + CrLf);
    }
    writeAll(file, codepage::toAnsi(entry));
}

Clock SetClock(Clock clock)
{
    Clock previous = currentClock();
    currentClock() = clock ? std::move(clock) : Clock(localTime);
    return previous;
}

} // namespace bsLogFile
