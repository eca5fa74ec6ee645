/*
 * Resolves runtime file paths from the environment on each call.
 */
#include "platform/RuntimeFile.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace runtimefile {

QString path(const QString& name, const QString& suffix)
{
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtimeDir.isEmpty() && QFileInfo(runtimeDir).isDir()) {
        return QDir(runtimeDir).absoluteFilePath(name + suffix);
    }
    // The fallback puts the user id in the name, e.g. "Pelmora-1000.lock" for user 1000, so users
    // sharing the temp folder get different files.
    return QDir(QDir::tempPath()).absoluteFilePath(name + QLatin1Char('-') + QString::number(::getuid()) + suffix);
}

} // namespace runtimefile
