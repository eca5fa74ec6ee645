#pragma once
// Stand-in for the named single-instance mutex: a lock file named after the mutex in the user's runtime folder,
// held with flock, so the kernel frees it when the process dies.

#include <QString>

#include <functional>
#include <memory>

class QTimer;

class InstanceLock
{
public:
    enum class Result
    {
        Acquired,
        HeldByOther,
        Failed
    };

    explicit InstanceLock(const QString& name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock if it is free; Failed when the lock file cannot be opened.
    Result tryAcquire();
    // Takes the lock now or, while another process holds it, as soon as that process lets it go, then calls
    // onAcquired. Used after a restart, while the old process ends; the retries run on the event loop, so nothing
    // blocks.
    void acquireWhenFree(std::function<void()> onAcquired, int retryMs = 100);
    bool isHeld() const { return mHeld; }
    // True while acquireWhenFree still waits for another process.
    bool isWaiting() const;

    // $XDG_RUNTIME_DIR/<name>.lock, else <name>.lock in a folder of the user's own in the temp folder.
    static QString lockFilePath(const QString& name);

private:
    QString mPath;
    int mFd = -1;
    bool mHeld = false;
    std::unique_ptr<QTimer> mRetry;
};
