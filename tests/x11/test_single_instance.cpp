// The whole program started more than once on a real X server.

#include "core/platform/InstanceLock.h"
#include "support/TestEnvironment.h"
#include "support/X11Desktop.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using x11desktop::Patience;

// The mapped top-level windows captioned "Pelmora".
QStringList visibleMainWindows()
{
    return x11desktop::visibleWindowsNamed(QStringLiteral("Pelmora"));
}

QString focusedWindow()
{
    return x11desktop::xdotool({QStringLiteral("getwindowfocus")});
}

class SingleInstanceTest : public ::testing::Test
{
protected:
    void SetUp() override { mDocuments = x11desktop::prepareProgramStart(); }

    void TearDown() override
    {
        for (const auto& process : mProcesses) {
            process->kill();
            process->waitForFinished(Patience);
        }
    }

    QProcess* start(const QStringList& arguments, const QString& folder = testenv::buildDir())
    {
        auto& process = mProcesses.emplace_back(std::make_unique<QProcess>());
        process->start(folder + QStringLiteral("/pelmora"), arguments);
        EXPECT_TRUE(process->waitForStarted(Patience));
        return process.get();
    }

    bool waitForWindows(int count)
    {
        return QTest::qWaitFor([count] { return visibleMainWindows().size() == count; }, Patience);
    }

    QByteArray appLog() const { return testenv::readFile(mDocuments + QStringLiteral("/Pelmora/APPLOG.TXT")); }

    // Another window of this test takes the focus, so the program has to win it back.
    void takeFocus(QWidget& other)
    {
        other.setWindowTitle(QStringLiteral("focus thief"));
        other.resize(200, 100);
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&other] { return focusedWindow() == QString::number(other.winId()); }, Patience));
    }

    // Runs a start that should find the running instance: it ends by itself, successfully and silently.
    void expectSecondStartEnds(const QStringList& arguments)
    {
        QProcess* second = start(arguments);
        ASSERT_TRUE(second->waitForFinished(Patience));
        EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second->exitCode(), 0);
        EXPECT_TRUE(second->readAllStandardOutput().isEmpty());
    }

    QString mDocuments;
    std::vector<std::unique_ptr<QProcess>> mProcesses;
};

} // namespace

TEST_F(SingleInstanceTest, ASecondStartBringsTheFirstWindowToTheFrontAndEnds)
{
    start({});
    ASSERT_TRUE(waitForWindows(1));
    const QString firstWindow = visibleMainWindows().constFirst();
    ASSERT_TRUE(QTest::qWaitFor([this] { return appLog().contains("Start:Pelmora"); }, Patience))
        << appLog().constData();

    QWidget other;
    takeFocus(other);
    const QByteArray logBefore = appLog();

    expectSecondStartEnds({});
    EXPECT_TRUE(QTest::qWaitFor([&firstWindow] { return focusedWindow() == firstWindow; }, Patience));
    EXPECT_EQ(visibleMainWindows(), QStringList{firstWindow});
    EXPECT_EQ(appLog(), logBefore);
}

// The network library is loaded by the first send, the numbering plans by the first number checked: a program
// waiting in the tray, even one that has answered a second start, holds none of them.
TEST_F(SingleInstanceTest, AWaitingProgramHoldsNoNetworkOrNumberingPlanLibrary)
{
    QProcess* first = start({});
    ASSERT_TRUE(waitForWindows(1));
    expectSecondStartEnds({});

    const QString maps =
        QString::fromLocal8Bit(testenv::readFile(QStringLiteral("/proc/%1/maps").arg(first->processId())));
    ASSERT_TRUE(maps.contains(QLatin1String("libpelmora-gui"))) << maps.toStdString();
    for (const char* library : {"libpelmora-net", "libQt6Network", "libssl", "libgssapi", "libpelmora-phone",
                                "libphonenumber", "libprotobuf"}) {
        EXPECT_FALSE(maps.contains(QLatin1String(library))) << library;
    }
}

// A program whose path holds "/vb" in any case, such as a home folder /home/vbauer, counts only other processes of
// its own file as a running instance, never itself.
TEST_F(SingleInstanceTest, AProgramInAFolderWhosePathHoldsVbStartsAndShowsItsWindow)
{
    const QTemporaryDir base;
    const QString folder = base.filePath(QStringLiteral("VBauer"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* file :
         {"pelmora", "libpelmora-core.so", "libpelmora-gui.so", "libpelmora-net.so", "libvarnok.so", "libdsmouse.so"}) {
        ASSERT_TRUE(QFile::copy(testenv::buildDir() + u'/' + QLatin1String(file), folder + u'/' + QLatin1String(file)))
            << file;
    }
    QProcess* program = start({}, folder);
    EXPECT_TRUE(waitForWindows(1)) << program->readAllStandardError().constData();
    EXPECT_EQ(program->state(), QProcess::Running);
}

TEST_F(SingleInstanceTest, TheRestartSwitchInAnyCaseAndPlaceRunsAnotherInstance)
{
    start({});
    ASSERT_TRUE(waitForWindows(1));
    start({QStringLiteral("-x"), QStringLiteral("/ReStart"), QStringLiteral("y")});
    EXPECT_TRUE(waitForWindows(2));
}

TEST_F(SingleInstanceTest, ARestartedProgramTakesOverTheLockOfTheOldOne)
{
    QProcess* old = start({});
    ASSERT_TRUE(waitForWindows(1));
    start({QStringLiteral("/RESTART")});
    ASSERT_TRUE(waitForWindows(2));

    // The old process ends the orderly way, as after a restart, removing its own activation socket.
    old->terminate();
    ASSERT_TRUE(old->waitForFinished(Patience));
    EXPECT_EQ(old->exitStatus(), QProcess::NormalExit);
    ASSERT_TRUE(waitForWindows(1));
    const QString restartedWindow = visibleMainWindows().constFirst();
    EXPECT_TRUE(appLog().contains("Stop Pelmora")) << appLog().constData();
    // The restarted program holds the lock as soon as the old one has let it go.
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return InstanceLock(QStringLiteral("Pelmora")).tryAcquire() == InstanceLock::Result::HeldByOther; },
        Patience));

    QWidget other;
    takeFocus(other);
    expectSecondStartEnds({});
    EXPECT_TRUE(QTest::qWaitFor([&restartedWindow] { return focusedWindow() == restartedWindow; }, Patience));
    EXPECT_EQ(visibleMainWindows(), QStringList{restartedWindow});
}
