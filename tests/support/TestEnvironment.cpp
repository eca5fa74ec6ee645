#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

QTemporaryDir& home()
{
    static QTemporaryDir dir;
    return dir;
}

// True when dbus-run-session started this process, on a bus of its own.
bool onOwnSessionBus()
{
    const QFileInfo parent(QStringLiteral("/proc/%1/exe").arg(::getppid()));
    return QFileInfo(parent.symLinkTarget()).fileName() == QStringLiteral("dbus-run-session");
}

void setPath(const char* variable, const QString& path)
{
    QDir().mkpath(path);
    qputenv(variable, QFile::encodeName(path));
}

} // namespace

namespace testenv {

QString homeDir()
{
    return home().path();
}

QString freshRegistryDir()
{
    static int counter = 0;
    const QString dir = homeDir() + QStringLiteral("/registry-") + QString::number(++counter);
    setPath("VARNOK_REGISTRY_DIR", dir);
    return dir;
}

QString buildDir()
{
    const QByteArray fromCtest = qgetenv("PELMORA_BUILD_DIR");
    return fromCtest.isEmpty() ? QCoreApplication::applicationDirPath() : QFile::decodeName(fromCtest);
}

bool keyringSession()
{
    return qEnvironmentVariableIsSet("PELMORA_TEST_KEYRING_PID");
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Called once before any test runs.
void setUpProcess()
{
    const QString base = homeDir();
    setPath("HOME", base);
    setPath("XDG_CONFIG_HOME", base + QStringLiteral("/config"));
    setPath("XDG_DATA_HOME", base + QStringLiteral("/data"));
    setPath("XDG_RUNTIME_DIR", base + QStringLiteral("/runtime"));
    QFile::setPermissions(base + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The windows go to the tests' own display: a Wayland session the tests were started from is none of theirs,
    // unless the run itself is on Wayland.
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("wayland"))) {
        qunsetenv("WAYLAND_DISPLAY");
        qunsetenv("XDG_SESSION_TYPE");
    }
    // The user's keyring is as far out of reach as the user's settings: a test process keeps only a session bus
    // started for it, by tests/keyring/with_keyring.sh with a keyring daemon of its own, or by dbus-run-session (the
    // x11 tests, which keep their secrets in the store). Any other runs on a bus address where nothing listens, as
    // a session without D-Bus does.
    if (!keyringSession() && !onOwnSessionBus()) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(base) + "/runtime/no-session-bus");
    }
    freshRegistryDir();
}

} // namespace testenv
