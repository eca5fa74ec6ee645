#pragma once
// Stand-in for the named single-instance mutex: a lock file named after the mutex in the user's runtime folder,
// held with flock, so the kernel frees it when the process dies.

#include <QString>

class InstanceLock
{
public:
    explicit InstanceLock(const QString& name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this process now holds the lock; false when another process holds it.
    bool tryAcquire();
    // Waits until the lock is free and takes it (used after a restart, while the old process ends).
    bool acquire(int timeoutMs);
    bool isHeld() const { return mHeld; }

    static QString lockFilePath(const QString& name);

private:
    QString mPath;
    int mFd = -1;
    bool mHeld = false;
};
