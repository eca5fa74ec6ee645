// The whole program started more than once on a real X server.

#include "core/platform/InstanceLock.h"
#include "core/services/clsSettings.h"
#include "core/services/varnokbinding.h"
#include "support/FakeServer.h"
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
#include <signal.h>
#include <unistd.h>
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

// The running processes of the program file in the build folder.
int runningPrograms()
{
    const QString program = QFileInfo(testenv::buildDir() + QStringLiteral("/pelmora")).canonicalFilePath();
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return static_cast<int>(std::count_if(processes.begin(), processes.end(), [&program](const QString& process) {
        return QFileInfo(QStringLiteral("/proc/") + process + QStringLiteral("/exe")).symLinkTarget() == program;
    }));
}

// A desktop on which the program in the build folder handles sms: and tel: links, as the installed desktop entry
// makes it: an entry in the user's applications folder, chosen as the default in the user's mimeapps.list. xdg-open
// runs in a process group of its own, so whatever it starts goes with it.
class LinkDesktop
{
public:
    LinkDesktop()
    {
        const QString applications = mHome.filePath(QStringLiteral("data/applications"));
        QDir().mkpath(applications);
        QDir().mkpath(mHome.filePath(QStringLiteral("config")));
        QFile entry(applications + QStringLiteral("/pelmora-test.desktop"));
        EXPECT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Pelmora\nExec=" + QFile::encodeName(testenv::buildDir()) +
                    "/pelmora %u\n"
                    "MimeType=x-scheme-handler/tel;x-scheme-handler/sms;\n");
        entry.close();
        QFile defaults(mHome.filePath(QStringLiteral("config/mimeapps.list")));
        EXPECT_TRUE(defaults.open(QIODevice::WriteOnly));
        defaults.write("[Default Applications]\nx-scheme-handler/sms=pelmora-test.desktop\n"
                       "x-scheme-handler/tel=pelmora-test.desktop\n");
    }

    ~LinkDesktop()
    {
        if (mOpener.processId() > 0) {
            ::kill(-static_cast<pid_t>(mOpener.processId()), SIGKILL);
            mOpener.waitForFinished(Patience);
        }
    }

    void open(const QString& link)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), mHome.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), mHome.filePath(QStringLiteral("config")));
        environment.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
        mOpener.setProcessEnvironment(environment);
        mOpener.setChildProcessModifier([] { ::setpgid(0, 0); });
        mOpener.start(QStringLiteral("xdg-open"), {link});
        EXPECT_TRUE(mOpener.waitForStarted(Patience));
    }

private:
    QTemporaryDir mHome;
    QProcess mOpener;
};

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

    // The EDIS gateway at the fake server, English windows.
    static void useFakeGateway(FakeServer& server)
    {
        ASSERT_TRUE(server.start());
        server.setAnswer("HTTP/1.0 200 OK\r\n\r\n<h1>OK</h1>");
        server.setCloseAfterAnswer(true);
        const QString gateway = clsSettings::MainKey() + QStringLiteral("\\EDIS");
        varnok::reg_SaveSettingString(clsSettings::MainKey(), QStringLiteral("Language"), QStringLiteral("2"));
        varnok::reg_SaveSettingString(clsSettings::MainKey(), QStringLiteral("Interface"), QStringLiteral("3"));
        varnok::reg_SaveSettingString(gateway, QStringLiteral("URL"),
                                      QStringLiteral("http://") + server.address() + QStringLiteral("/sms/"));
        varnok::reg_SaveSettingString(gateway, QStringLiteral("Account"), QStringLiteral("shop"));
        varnok::reg_SaveSettingString(gateway, QStringLiteral("Login"), QStringLiteral("secret"));
    }

    // The request on the connection with this index has been read whole and answered: the gateway closed it.
    static bool requestServed(const FakeServer& server, int index)
    {
        return QTest::qWaitFor([&server, index] { return server.closedCount() > index; }, Patience);
    }

    static bool sendDialogShown()
    {
        return QTest::qWaitFor(
            [] { return x11desktop::visibleWindowsNamed(QStringLiteral("Send an SMS")).size() == 1; }, Patience);
    }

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

// A phone link clicked anywhere on the desktop reaches the program through xdg-open: the running instance, or one
// started for it, shows the send dialog with the link's number and text, and only one program runs.
TEST_F(SingleInstanceTest, AnSmsLinkOpensTheSendDialogOfTheRunningInstanceOrOfOneItStarts)
{
    FakeServer server;
    useFakeGateway(server);

    for (const bool running : {true, false}) {
        SCOPED_TRACE(running ? "running instance" : "no instance");
        QProcess* first = nullptr;
        if (running) {
            first = start({});
            ASSERT_TRUE(waitForWindows(1));
        }
        const int sent = server.connectionCount();
        {
            LinkDesktop desktop;
            desktop.open(QStringLiteral("sms:+41-79-123-45-67?body=See%20you%20at%208"));
            ASSERT_TRUE(sendDialogShown());
            // The start that handed the link over ends by itself.
            EXPECT_TRUE(QTest::qWaitFor([] { return runningPrograms() == 1; }, Patience));

            // The dialog has the focus in its message: Enter sends the link's text to the link's number.
            x11desktop::xdotool({QStringLiteral("key"), QStringLiteral("Return")});
            ASSERT_TRUE(requestServed(server, sent));
            const QByteArray request = server.requests().value(sent);
            EXPECT_TRUE(request.contains("dnr=%2B41791234567&")) << request.constData();
            EXPECT_TRUE(request.contains("&msg=See+you+at+8 ")) << request.constData();
        }
        if (first) {
            first->kill();
            first->waitForFinished(Patience);
        }
        ASSERT_TRUE(QTest::qWaitFor([] { return runningPrograms() == 0; }, Patience));
    }
}

// The desktop entry's action, bound to a keyboard shortcut: the running instance, or one started for it, shows the
// send dialog with the number another application holds as its primary selection, with the focus in the message; the
// clipboard stays as it was.
TEST_F(SingleInstanceTest, TheSelectionSwitchOpensTheSendDialogWithTheSelectedNumber)
{
    FakeServer server;
    useFakeGateway(server);
    const QByteArray clipboard = "copied earlier, not a number";
    ASSERT_TRUE(x11desktop::offerClipboard(QStringLiteral("UTF8_STRING"), clipboard));
    ASSERT_TRUE(x11desktop::offerPrimarySelection("+41 79 123 45 67"));

    for (const bool running : {true, false}) {
        SCOPED_TRACE(running ? "running instance" : "no instance");
        if (running) {
            start({});
            ASSERT_TRUE(waitForWindows(1));
            expectSecondStartEnds({QStringLiteral("--selection")});
        } else {
            start({QStringLiteral("--selection")});
        }
        ASSERT_TRUE(sendDialogShown());
        EXPECT_EQ(runningPrograms(), 1);

        const int sent = server.connectionCount();
        x11desktop::xdotool(
            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), QStringLiteral("Call me")});
        x11desktop::xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        ASSERT_TRUE(requestServed(server, sent));
        const QByteArray request = server.requests().value(sent);
        EXPECT_TRUE(request.contains("dnr=%2B41791234567&")) << request.constData();
        EXPECT_TRUE(request.contains("&msg=Call+me ")) << request.constData();
        EXPECT_EQ(x11desktop::clipboardContent(QStringLiteral("UTF8_STRING")), clipboard);

        for (const auto& process : mProcesses) {
            process->kill();
            process->waitForFinished(Patience);
        }
        ASSERT_TRUE(QTest::qWaitFor([] { return runningPrograms() == 0; }, Patience));
    }
}
