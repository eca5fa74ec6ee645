/*
 * Gives the path for a per-user runtime file: inside $XDG_RUNTIME_DIR when that names a folder,
 * else inside a temp-path folder named after the user id, which is used only when it is this
 * user's own directory.
 */
#include "core/platform/RuntimeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// <temp>/pelmora-<uid>, made 0700; a folder someone else made or a link planted in its place is not taken.
QString ownTempFolder()
{
    const QString folder =
        QDir(QDir::tempPath()).absoluteFilePath(QStringLiteral("pelmora-") + QString::number(::getuid()));
    const QByteArray native = QFile::encodeName(folder);
    ::mkdir(native.constData(), 0700);
    struct stat info
    {};
    // lstat does not follow links, so a link planted at that name fails S_ISDIR. The result of
    // mkdir is ignored because a folder that already exists is checked here in the same way.
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) {
        return QString();
    }
    if ((info.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0) {
        return QString();
    }
    return folder;
}

} // namespace

namespace runtimefile {

QString path(const QString& name, const QString& suffix)
{
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtimeDir.isEmpty() && QFileInfo(runtimeDir).isDir()) {
        return QDir(runtimeDir).absoluteFilePath(name + suffix);
    }
    const QString folder = ownTempFolder();
    return folder.isEmpty() ? QString() : QDir(folder).absoluteFilePath(name + suffix);
}

} // namespace runtimefile
