#pragma once
// Per-user files of a running program: in $XDG_RUNTIME_DIR, else in the temp folder with the user id in the name.

#include <QString>

namespace runtimefile {

// The path of the runtime file <name><suffix>, e.g. "Pelmora" + ".lock".
QString path(const QString& name, const QString& suffix);

} // namespace runtimefile
