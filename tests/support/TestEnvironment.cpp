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
    freshRegistryDir();
}

} // namespace testenv
