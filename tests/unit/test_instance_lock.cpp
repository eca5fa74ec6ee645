/*
 * Tests InstanceLock and ActivationServer. InstanceLock lets one holder at a time take a named
 * lock file and can wait until it is freed. ActivationServer is the local socket through which a
 * second start reaches the running instance. The lock tests check where the lock file goes with
 * and without XDG_RUNTIME_DIR, how the fallback folder's owner, mode and link status are enforced,
 * and that waiting ends in exactly one callback once the holder is gone. The server tests send
 * requests through requestActivation or a raw QLocalSocket. They check that only complete, known
 * lines reach the handler, with kind and link intact, and that each server removes only its own
 * socket file.
 */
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
    // A static counter, so names differ within one run of the test program.
    static int counter = 0;
    return QStringLiteral("PelmoraTest") + QString::number(++counter);
}

} // namespace

TEST(InstanceLock, OnlyOneHolderAtATime)
{
    const QString name = uniqueName();
    // Held through a unique_ptr so reset can release the lock partway through the test.
    auto first = std::make_unique<InstanceLock>(name);
    InstanceLock second(name);
    EXPECT_EQ(first->tryAcquire(), InstanceLock::Result::Acquired);
    EXPECT_EQ(second.tryAcquire(), InstanceLock::Result::HeldByOther);
    // A refused try leaves this lock holding nothing.
    EXPECT_FALSE(second.isHeld());

    first.reset();
    // Destroying the first holder frees the lock, and a plain retry takes it at once.
    EXPECT_EQ(second.tryAcquire(), InstanceLock::Result::Acquired);
    EXPECT_TRUE(second.isHeld());
}

TEST(InstanceLock, LivesInTheRuntimeFolderElseInAFolderOfTheUsersOwn)
{
    EXPECT_EQ(InstanceLock::lockFilePath(QStringLiteral("Pelmora")),
              qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/Pelmora.lock"));

    // Without a runtime folder: a folder of the user's own in the temp folder, which no one else may hold.
    QTemporaryDir temp;
    // Both variables are saved so the end of the test can restore them; TMPDIR is unset again
    // there if it had no value before.
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTemp = qgetenv("TMPDIR");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    // The expected fallback folder: TMPDIR, then "pelmora-" and the numeric user id.
    const QString folder = temp.path() + QStringLiteral("/pelmora-") + QString::number(getuid());
    const QByteArray native = QFile::encodeName(folder);
    // Uses lstat, not stat, so a symbolic link is reported as itself. The mask keeps the
    // permission, set-id and sticky bits, and 0 means the path is absent.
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
    // Only root can hand the folder to another user id.
    if (getuid() == 0) {
        ASSERT_EQ(::chown(native.constData(), 65534, 65534), 0);
        // A folder owned by another user gives an empty path, and a lock with no path fails rather
        // than reporting HeldByOther.
        EXPECT_TRUE(InstanceLock::lockFilePath(QStringLiteral("Pelmora")).isEmpty());
        EXPECT_EQ(InstanceLock(QStringLiteral("Pelmora")).tryAcquire(), InstanceLock::Result::Failed);
    }
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // Replaces the folder with a symbolic link to the temporary folder; a link gives an empty path
    // as well.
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
    // The name has a folder part that does not exist, so the lock file cannot be opened.
    const QString name = QStringLiteral("missing-folder/") + uniqueName();
    InstanceLock lock(name);
    EXPECT_EQ(lock.tryAcquire(), InstanceLock::Result::Failed);
    bool called = false;
    // With an unopenable file, acquireWhenFree neither starts waiting nor calls back.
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
    // While old holds the lock, the request leaves restarted waiting, not holding, and the
    // callback has not run.
    restarted.acquireWhenFree([&acquisitions] { ++acquisitions; }, 10);
    EXPECT_FALSE(restarted.isHeld());
    EXPECT_TRUE(restarted.isWaiting());
    EXPECT_EQ(acquisitions, 0);
    old.reset();
    // qWaitFor keeps processing events for up to 5000 ms until the lock is taken.
    EXPECT_TRUE(QTest::qWaitFor([&restarted] { return restarted.isHeld(); }, 5000));
    EXPECT_FALSE(restarted.isWaiting());
    // Exactly one callback, and waiting has ended.
    EXPECT_EQ(acquisitions, 1);

    // A later plain start finds it held.
    InstanceLock later(name);
    EXPECT_EQ(later.tryAcquire(), InstanceLock::Result::HeldByOther);
}

TEST(ActivationServer, ASecondStartReachesTheFirstInstance)
{
    const QString title = uniqueName();
    // With no server listening, the request fails within its short timeout of 100.
    EXPECT_FALSE(ActivationServer::requestActivation(title, {}, 100));

    // A socket file left behind by a crashed instance does not stop the next one.
    QFile stale(ActivationServer::socketPath(title));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    int requests = 0;
    ActivationServer server(title, [&requests](const ActivationRequest&) { ++requests; });
    ASSERT_TRUE(server.listen());
    EXPECT_TRUE(ActivationServer::requestActivation(title));
    EXPECT_TRUE(QTest::qWaitFor([&requests] { return requests == 1; }, 5000));
    // A second request to the same server is handled too, so the server keeps listening after the
    // first.
    EXPECT_TRUE(ActivationServer::requestActivation(title));
    EXPECT_TRUE(QTest::qWaitFor([&requests] { return requests == 2; }, 5000));
}

// Callers that are not a second start: only the whole request, however it arrives, brings the window forward.
TEST(ActivationServer, OnlyACompleteRequestActivates)
{
    const QString title = uniqueName();
    int requests = 0;
    ActivationServer server(title, [&requests](const ActivationRequest&) { ++requests; });
    ASSERT_TRUE(server.listen());
    // The socket file must give group and others no read or write permission.
    EXPECT_EQ(QFileInfo(ActivationServer::socketPath(title)).permissions() &
                  (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
              QFile::Permissions());

    // Sends each part as its own write followed by a 50 ms pause, so a line split across parts
    // arrives in pieces. It then disconnects and waits 100 ms for the server to act.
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
    // An unfinished word, an unknown line and a connection with no data must each activate
    // nothing.
    send({"ACTIV"});
    send({"HELLO THERE\n"});
    send({});
    EXPECT_EQ(requests, 0);
    // ACTIVATE split in two still arrives as one whole line ending in a newline, so it counts as
    // one request.
    send({"ACTI", "VATE\n"});
    EXPECT_TRUE(QTest::qWaitFor([&requests] { return requests == 1; }, 5000));
}

// A program that ends takes its socket with it, so the next start is not sent to nobody; but an old instance that
// ends after a newer one took over the name leaves the newer one's socket alone.
TEST(ActivationServer, TheSocketGoesWithItsOwnServerOnly)
{
    const QString title = uniqueName();
    {
        // The server lives only inside this block so that its destructor runs before the checks
        // below.
        ActivationServer server(title, [](const ActivationRequest&) {});
        ASSERT_TRUE(server.listen());
        EXPECT_TRUE(QFile::exists(ActivationServer::socketPath(title)));
    }
    // Once the server is destroyed, its socket file is gone and a request fails quickly.
    EXPECT_FALSE(QFile::exists(ActivationServer::socketPath(title)));
    EXPECT_FALSE(ActivationServer::requestActivation(title, {}, 100));

    auto old = std::make_unique<ActivationServer>(title, [](const ActivationRequest&) {});
    ASSERT_TRUE(old->listen());
    int requests = 0;
    // newer listens under the same name while old still exists. Destroying old afterwards has to
    // leave newer's socket in place, as the successful request shows.
    ActivationServer newer(title, [&requests](const ActivationRequest&) { ++requests; });
    ASSERT_TRUE(newer.listen());
    old.reset();
    EXPECT_TRUE(ActivationServer::requestActivation(title));
    EXPECT_TRUE(QTest::qWaitFor([&requests] { return requests == 1; }, 5000));
}

// A second start started with a phone link hands it over whole: escapes, line breaks and letters of any script
// arrive as they were given, and a link longer than any phone link is cut rather than dropped.
TEST(ActivationServer, ALinkArrivesAsItWasGiven)
{
    const QString title = uniqueName();
    QList<ActivationRequest> received;
    ActivationServer server(title, [&received](const ActivationRequest& request) { received.append(request); });
    ASSERT_TRUE(server.listen());

    // A percent-encoded body with non-ASCII text, a link holding a space and a line break, and a
    // body of 20000 copies of one non-ASCII character, far over the length limit.
    const QString links[] = {
        QStringLiteral("sms:+41791234567?body=Gr%C3%BC%C3%9Fe%0Aaus%20Z\u00fcrich"),
        QStringLiteral("tel:+41 79\n123"),
        QStringLiteral("sms:+41791234567?body=") + QString(20000, QChar(0x20AC)),
    };
    for (const QString& link : links) {
        ASSERT_TRUE(ActivationServer::requestActivation(title, {ActivationRequest::Kind::OpenLink, link}));
    }
    ASSERT_TRUE(QTest::qWaitFor([&received] { return received.size() == 3; }, 5000));
    EXPECT_EQ(received[0].kind, ActivationRequest::Kind::OpenLink);
    EXPECT_EQ(received[0].link, links[0]);
    EXPECT_EQ(received[1].link, links[1]);
    // The long link arrives cut to its first 4096 characters instead of being dropped.
    EXPECT_EQ(received[2].link, links[2].left(4096));
}

// Every kind of request a second start can make reaches the running instance as that kind.
TEST(ActivationServer, EachRequestArrivesAsItsKind)
{
    const QString title = uniqueName();
    QList<ActivationRequest> received;
    ActivationServer server(title, [&received](const ActivationRequest& request) { received.append(request); });
    ASSERT_TRUE(server.listen());

    const ActivationRequest requests[] = {
        {ActivationRequest::Kind::Selection, {}},
        {ActivationRequest::Kind::Show, {}},
        {ActivationRequest::Kind::OpenLink, QStringLiteral("tel:+41791234567")},
    };
    for (const ActivationRequest& request : requests) {
        ASSERT_TRUE(ActivationServer::requestActivation(title, request));
        // Each request is waited for and cleared before the next one, so constFirst is always the
        // request just sent.
        ASSERT_TRUE(QTest::qWaitFor([&received] { return !received.isEmpty(); }, 5000));
        EXPECT_EQ(received.constFirst().kind, request.kind);
        EXPECT_EQ(received.constFirst().link, request.link);
        received.clear();
    }
}

TEST(ActivationServer, OnlyWholeKnownLinesAreRequests)
{
    struct Case
    {
        QByteArray received;
        std::optional<ActivationRequest::Kind> kind;
        QString link;
    };
    // Only the first line decides. ACTIVATE or SELECTION followed by more lines keeps its own
    // kind. A line must end in a newline, match case exactly and carry no extra text. OPEN's
    // argument is percent-decoded and may be empty. A bare newline and an OPEN line of 70 KiB are
    // refused.
    const Case cases[] = {
        {"ACTIVATE\n", ActivationRequest::Kind::Show, {}},
        {"ACTIVATE\nOPEN tel:1\n", ActivationRequest::Kind::Show, {}},
        {"OPEN tel%3A%2B41\n", ActivationRequest::Kind::OpenLink, QStringLiteral("tel:+41")},
        {"OPEN \n", ActivationRequest::Kind::OpenLink, {}},
        {"SELECTION\n", ActivationRequest::Kind::Selection, {}},
        {"SELECTION\nACTIVATE\n", ActivationRequest::Kind::Selection, {}},
        {"ACTIVATE", std::nullopt, {}},
        {"ACTIVATE \n", std::nullopt, {}},
        {"OPEN tel:1", std::nullopt, {}},
        {"open tel:1\n", std::nullopt, {}},
        {"SELECTION", std::nullopt, {}},
        {"SELECTION tel:1\n", std::nullopt, {}},
        {"selection\n", std::nullopt, {}},
        {"\n", std::nullopt, {}},
        {QByteArray("OPEN ") + QByteArray(70 * 1024, 'a') + '\n', std::nullopt, {}},
    };
    for (const Case& c : cases) {
        const std::optional<ActivationRequest> request = ActivationServer::decodeRequest(c.received);
        // Prints only the first 40 bytes so the 70 KiB case stays readable in a failure message.
        ASSERT_EQ(request.has_value(), c.kind.has_value()) << c.received.left(40).constData();
        if (request) {
            EXPECT_EQ(request->kind, *c.kind);
            EXPECT_EQ(request->link, c.link);
        }
    }
}
