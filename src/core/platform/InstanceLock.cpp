#include "core/platform/InstanceLock.h"

#include "core/platform/RuntimeFile.h"

#include <QFile>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

InstanceLock::InstanceLock(const QString& name) : mPath(lockFilePath(name)) {}

InstanceLock::~InstanceLock()
{
    // Closing the descriptor frees the lock; the file stays, so no other process can lock a replaced one.
    if (mFd >= 0) {
        ::close(mFd);
    }
}

InstanceLock::Result InstanceLock::tryAcquire()
{
    if (mHeld) {
        return Result::Acquired;
    }
    if (mFd < 0) {
        mFd = ::open(QFile::encodeName(mPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (mFd < 0) {
            return Result::Failed;
        }
    }
    if (::flock(mFd, LOCK_EX | LOCK_NB) == 0) {
        mHeld = true;
        return Result::Acquired;
    }
    return errno == EWOULDBLOCK ? Result::HeldByOther : Result::Failed;
}

void InstanceLock::acquireWhenFree(std::function<void()> onAcquired, int retryMs)
{
    const Result first = tryAcquire();
    if (first == Result::Acquired) {
        onAcquired();
    }
    if (first != Result::HeldByOther) {
        return;
    }
    mRetry = std::make_unique<QTimer>();
    mRetry->setInterval(retryMs);
    QObject::connect(mRetry.get(), &QTimer::timeout, [this, onAcquired = std::move(onAcquired)] {
        // A lock file that cannot be opened stays so; the program then runs without the lock.
        const Result result = tryAcquire();
        if (result != Result::HeldByOther) {
            mRetry->stop();
        }
        if (result == Result::Acquired) {
            onAcquired();
        }
    });
    mRetry->start();
}

bool InstanceLock::isWaiting() const
{
    return mRetry && mRetry->isActive();
}

QString InstanceLock::lockFilePath(const QString& name)
{
    return runtimefile::path(name, QStringLiteral(".lock"));
}
