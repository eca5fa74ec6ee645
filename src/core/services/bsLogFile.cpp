#include "core/services/bsLogFile.h"

#include "core/platform/ProgramError.h"
#include "core/services/MessageBox.h"
#include "core/services/VisibleText.h"
#include "core/services/clsSettings.h"
#include "core/services/globals.h"

#include <QDateTime>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QByteArray SmsLogHeader = QByteArrayLiteral("Time\tTarget\tSMS\tSuccess\tServer-Message\r\n");
// The exchange is logged with its lines and tabs as they came; any other control character is written as text.
constexpr bsHelper::KeptControls ExchangeControls =
    bsHelper::KeptControl::Tab | bsHelper::KeptControl::LineBreaks | bsHelper::KeptControl::CarriageReturn;
// Another process appending holds the lock only for one write; a lock not had by then is a failed entry.
constexpr auto LockPatience = std::chrono::seconds(2);
constexpr auto LockRetry = std::chrono::milliseconds(10);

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

void writeToStandardError(const QString& description)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(AppTitle),
                 qPrintable(bsHelper::VisibleText(description, bsHelper::KeptControl::LineBreaks)));
}

std::mutex reportMutex;
bsLogFile::FailureReport failureReport = writeToStandardError;
std::atomic<bool> failureReported = false;

// Reports the first failure of the run; the entry itself is lost.
bool reportFailure(const QString& path, int error)
{
    if (!failureReported.exchange(true)) {
        const std::lock_guard lock(reportMutex);
        failureReport(QStringLiteral("Path/File access error: ") + path + QStringLiteral(" (") +
                      QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char(')'));
    }
    return false;
}

// An open log file, locked for one entry. Opened without blocking, so a pipe planted in its place cannot hang the
// program.
class LogFile
{
public:
    explicit LogFile(const QString& path)
        : mFd(::open(QFile::encodeName(path).constData(),
                     O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600))
    {}
    ~LogFile()
    {
        if (mFd >= 0) {
            ::close(mFd);
        }
    }
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // False with errno set when the file cannot be opened, is no regular file or stays locked.
    bool openAndLock()
    {
        if (mFd < 0) {
            return false;
        }
        if (!mRegular) {
            struct stat info
            {};
            if (::fstat(mFd, &info) != 0) {
                return false;
            }
            if (!S_ISREG(info.st_mode)) {
                errno = EISDIR;
                return false;
            }
            mRegular = true;
        }
        const auto deadline = std::chrono::steady_clock::now() + LockPatience;
        while (::flock(mFd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(LockRetry);
        }
        return true;
    }

    // Lets other writers have the file again; needed only while the file stays open for further entries.
    void unlock() { ::flock(mFd, LOCK_UN); }

    off_t size() const
    {
        struct stat info
        {};
        return ::fstat(mFd, &info) == 0 ? info.st_size : -1;
    }

    // Appends the bytes whole; a write cut short (a full disk) is taken back, so no half entry stays.
    bool append(const QByteArray& bytes)
    {
        const off_t before = size();
        if (before < 0) {
            return false;
        }
        qsizetype written = 0;
        while (written < bytes.size()) {
            const ssize_t step = ::write(mFd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
            if (step < 0 && errno == EINTR) {
                continue;
            }
            if (step <= 0) {
                const int error = step == 0 ? ENOSPC : errno;
                static_cast<void>(::ftruncate(mFd, before));
                errno = error;
                return false;
            }
            written += step;
        }
        return true;
    }

private:
    int mFd;
    bool mRegular = false;
};

// The files kept open while an exchange runs (see bsLogFile::KeepOpen), by path.
std::mutex keptMutex;
int keepOpenDepth = 0;
std::map<QString, std::unique_ptr<LogFile>> keptFiles;

// Appends one entry; prefix, when given, decides on bytes to put first from the file's size before the entry.
bool appendEntry(const QString& path, const QByteArray& entry, QByteArray (*prefix)(off_t size) = nullptr)
{
    // Before start-up has found the data folder there is no log to write to.
    if (path.isEmpty()) {
        return false;
    }
    std::unique_lock keptLock(keptMutex);
    std::unique_ptr<LogFile> ownFile;
    LogFile* file = nullptr;
    if (keepOpenDepth > 0) {
        std::unique_ptr<LogFile>& kept = keptFiles[path];
        if (!kept) {
            kept = std::make_unique<LogFile>(path);
        }
        file = kept.get();
    } else {
        keptLock.unlock();
        ownFile = std::make_unique<LogFile>(path);
        file = ownFile.get();
    }
    if (!file->openAndLock()) {
        const int error = errno;
        // A file that could not be used is opened afresh for the next entry.
        if (!ownFile) {
            keptFiles.erase(path);
        }
        return reportFailure(path, error);
    }
    QByteArray bytes = entry;
    if (prefix != nullptr) {
        bytes.prepend(prefix(file->size()));
    }
    const bool appended = file->append(bytes);
    const int error = errno;
    file->unlock();
    return appended || reportFailure(path, error);
}

QByteArray smsLogHeaderFor(off_t size)
{
    return size == 0 ? SmsLogHeader : QByteArray();
}

// A field of the SMS table: a tab would start a new column, a line break a new row; other control characters are
// written as text.
QString smsLogField(QString text)
{
    return bsHelper::VisibleText(text.replace(QLatin1Char('\t'), QLatin1Char(' '))
                                     .replace(QLatin1Char('\r'), QLatin1Char('|'))
                                     .replace(QLatin1Char('\n'), QLatin1Char('|')));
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

KeepOpen::KeepOpen()
{
    const std::lock_guard lock(keptMutex);
    ++keepOpenDepth;
}

KeepOpen::~KeepOpen()
{
    const std::lock_guard lock(keptMutex);
    if (--keepOpenDepth == 0) {
        keptFiles.clear();
    }
}

bool AppLogOn(bool force)
{
    return force || logSwitchOn();
}

bool TraceOn()
{
    return logSwitchOn();
}

bool WriteAppLog(const QString& text, bool force)
{
    if (!AppLogOn(force)) {
        return true;
    }
    return appendEntry(
        AppLogFile, (timeStamp() + QLatin1Char('*') + bsHelper::VisibleText(text, ExchangeControls) + CrLf).toUtf8());
}

bool WriteTrace(bool sent, const QString& head, const QString& body)
{
    if (!TraceOn()) {
        return true;
    }
    const QString direction = sent ? QStringLiteral("S*") : QStringLiteral("R*");
    return appendEntry(TraceFile, (timeStamp() + QLatin1Char('*') + direction + bsHelper::VisibleText(head) +
                                   QLatin1Char('*') + CrLf + bsHelper::VisibleText(body, ExchangeControls) + CrLf)
                                      .toUtf8());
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

bool WriteSmsLog(const QString& target, const QString& text, bool success, const QString& serverMessage)
{
    if (!Settings || !Settings->DoLogSMS()) {
        return true;
    }
    const QChar tab = QLatin1Char('\t');
    const QString row = timeStamp() + tab + smsLogField(target) + tab + smsLogField(text) + tab +
                        (success ? QStringLiteral("True") : QStringLiteral("False")) + tab +
                        smsLogField(serverMessage) + CrLf;
    // The lock is held while the length is asked and the row written, so two writers cannot both add the header.
    return appendEntry(SmsLogFile, row.toUtf8(), smsLogHeaderFor);
}

Clock SetClock(Clock clock)
{
    Clock previous = currentClock();
    currentClock() = clock ? std::move(clock) : Clock(localTime);
    return previous;
}

FailureReport SetFailureReport(FailureReport report)
{
    const std::lock_guard lock(reportMutex);
    FailureReport previous = std::exchange(failureReport, report ? std::move(report) : writeToStandardError);
    failureReported = false;
    return previous;
}

} // namespace bsLogFile
