#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

QTemporaryDir& home()
{
    static QTemporaryDir dir;
    return dir;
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
    // The user's keyring is as far out of reach as the user's settings: a test process reaches a Secret Service only
    // on the session bus that tests/keyring/with_keyring.sh started for it, with a keyring daemon of its own. Any
    // other runs on a bus address where nothing listens, as a session without D-Bus does.
    if (!keyringSession()) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(base) + "/runtime/no-session-bus");
    }
    freshRegistryDir();
}

} // namespace testenv
