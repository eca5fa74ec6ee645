/*
 * Each function reads the /proc/self/exe link again and takes its part from the target path.
 */
#include "core/platform/ProgramFile.h"

#include <QFileInfo>

namespace programfile {

QString path()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

QString folder()
{
    return QFileInfo(path()).path();
}

QString fileName()
{
    return QFileInfo(path()).fileName();
}

} // namespace programfile
