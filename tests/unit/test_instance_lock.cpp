#include "core/platform/ActivationServer.h"
#include "core/platform/InstanceLock.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A name of its own per test, so tests never meet each other's locks or sockets.
QString uniqueName()
{
    static int counter = 0;
    return QStringLiteral("PelmoraTest") + QString::number(++counter);
}

} // namespace

TEST(InstanceLock, OnlyOneHolderAtATime)
{
    const QString name = uniqueName();
    auto first = std::make_unique<InstanceLock>(name);
    InstanceLock second(name);
    EXPECT_EQ(first->tryAcquire(), InstanceLock::Result::Acquired);
    EXPECT_EQ(second.tryAcquire(), InstanceLock::Result::HeldByOther);
    EXPECT_FALSE(second.isHeld());

    first.reset();
    EXPECT_EQ(second.tryAcquire(), InstanceLock::Result::Acquired);
    EXPECT_TRUE(second.isHeld());
}

TEST(InstanceLock, LivesInTheRuntimeFolderElseInAFolderOfTheUsersOwn)
{
    EXPECT_EQ(InstanceLock::lockFilePath(QStringLiteral("Pelmora")),
              qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/Pelmora.lock"));

    // Without a runtime folder: a folder of the user's own in the temp folder, which no one else may hold.
    QTemporaryDir temp;
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTemp = qgetenv("TMPDIR");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    const QString folder = temp.path() + QStringLiteral("/pelmora-") + QString::number(getuid());
    const QByteArray native = QFile::encodeName(folder);
    const auto mode = [&native] {
        struct stat info
        {};
        return ::lstat(native.constData(), &info) == 0 ? info.st_mode & 07777 : 0u;
    };

    ::umask(022);
    const QString fallback = InstanceLock::lockFilePath(QStringLiteral("Pelmora"));
    EXPECT_EQ(fallback, folder + QStringLiteral("/Pelmora.lock"));
    EXPECT_EQ(mode(), 0700u);

    // Opened up by someone: closed again. Made by another user, or a link: not used, and the program still starts.
    ::chmod(native.constData(), 0777);
    EXPECT_EQ(InstanceLock::lockFilePath(QStringLiteral("Pelmora")), fallback);
    EXPECT_EQ(mode(), 0700u);
    if (getuid() == 0) {
        ASSERT_EQ(::chown(native.constData(), 65534, 65534), 0);
        EXPECT_TRUE(InstanceLock::lockFilePath(QStringLiteral("Pelmora")).isEmpty());
        EXPECT_EQ(InstanceLock(QStringLiteral("Pelmora")).tryAcquire(), InstanceLock::Result::Failed);
    }
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QFile::link(temp.path(), folder));
    EXPECT_TRUE(InstanceLock::lockFilePath(QStringLiteral("Pelmora")).isEmpty());

    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    if (savedTemp.isNull()) {
        qunsetenv("TMPDIR");
    } else {
        qputenv("TMPDIR", savedTemp);
    }
}

TEST(InstanceLock, ALockFileThatCannotBeOpenedFails)
{
    const QString name = QStringLiteral("missing-folder/") + uniqueName();
    InstanceLock lock(name);
    EXPECT_EQ(lock.tryAcquire(), InstanceLock::Result::Failed);
    bool called = false;
    lock.acquireWhenFree([&called] { called = true; }, 10);
    EXPECT_FALSE(lock.isHeld());
    EXPECT_FALSE(lock.isWaiting());
    EXPECT_FALSE(called);
}

TEST(InstanceLock, ARestartedProcessTakesTheLockOnceItIsFree)
{
    const QString name = uniqueName();
    auto old = std::make_unique<InstanceLock>(name);
    ASSERT_EQ(old->tryAcquire(), InstanceLock::Result::Acquired);

    InstanceLock restarted(name);
    int acquisitions = 0;
    restarted.acquireWhenFree([&acquisitions] { ++acquisitions; }, 10);
    EXPECT_FALSE(restarted.isHeld());
    EXPECT_TRUE(restarted.isWaiting());
    EXPECT_EQ(acquisitions, 0);
    old.reset();
    EXPECT_TRUE(QTest::qWaitFor([&restarted] { return restarted.isHeld(); }, 5000));
    EXPECT_FALSE(restarted.isWaiting());
    EXPECT_EQ(acquisitions, 1);

    // A later plain start finds it held.
    InstanceLock later(name);
    EXPECT_EQ(later.tryAcquire(), InstanceLock::Result::HeldByOther);
}

TEST(ActivationServer, ASecondStartReachesTheFirstInstance)
{
    const QString title = uniqueName();
    EXPECT_FALSE(ActivationServer::requestActivation(title, 100));

    // A socket file left behind by a crashed instance does not stop the next one.
    QFile stale(ActivationServer::socketPath(title));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    int requests = 0;
    ActivationServer server(title, [&requests] { ++requests; });
    ASSERT_TRUE(server.listen());
    EXPECT_TRUE(ActivationServer::requestActivation(title));
    EXPECT_TRUE(QTest::qWaitFor([&requests] { return requests == 1; }, 5000));
    EXPECT_TRUE(ActivationServer::requestActivation(title));
    EXPECT_TRUE(QTest::qWaitFor([&requests] { return requests == 2; }, 5000));
}

// Callers that are not a second start: only the whole request, however it arrives, brings the window forward.
TEST(ActivationServer, OnlyACompleteRequestActivates)
{
    const QString title = uniqueName();
    int requests = 0;
    ActivationServer server(title, [&requests] { ++requests; });
    ASSERT_TRUE(server.listen());
    EXPECT_EQ(QFileInfo(ActivationServer::socketPath(title)).permissions() &
                  (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
              QFile::Permissions());

    const auto send = [&title](const QList<QByteArray>& parts) {
        QLocalSocket caller;
        caller.connectToServer(ActivationServer::socketPath(title));
        ASSERT_TRUE(caller.waitForConnected(5000));
        for (const QByteArray& part : parts) {
            caller.write(part);
            ASSERT_TRUE(caller.waitForBytesWritten(5000));
            QTest::qWait(50);
        }
        caller.disconnectFromServer();
        QTest::qWait(100);
    };
    send({"ACTIV"});
    send({"HELLO THERE\n"});
    send({});
    EXPECT_EQ(requests, 0);
    send({"ACTI", "VATE\n"});
    EXPECT_TRUE(QTest::qWaitFor([&requests] { return requests == 1; }, 5000));
}

// A program that ends takes its socket with it, so the next start is not sent to nobody; but an old instance that
// ends after a newer one took over the name leaves the newer one's socket alone.
TEST(ActivationServer, TheSocketGoesWithItsOwnServerOnly)
{
    const QString title = uniqueName();
    {
        ActivationServer server(title, [] {});
        ASSERT_TRUE(server.listen());
        EXPECT_TRUE(QFile::exists(ActivationServer::socketPath(title)));
    }
    EXPECT_FALSE(QFile::exists(ActivationServer::socketPath(title)));
    EXPECT_FALSE(ActivationServer::requestActivation(title, 100));

    auto old = std::make_unique<ActivationServer>(title, [] {});
    ASSERT_TRUE(old->listen());
    int requests = 0;
    ActivationServer newer(title, [&requests] { ++requests; });
    ASSERT_TRUE(newer.listen());
    old.reset();
    EXPECT_TRUE(ActivationServer::requestActivation(title));
    EXPECT_TRUE(QTest::qWaitFor([&requests] { return requests == 1; }, 5000));
}
