#pragma once
// Per-user files of a running program: in $XDG_RUNTIME_DIR, else in a folder of the user's own in the temp folder,
// so another user cannot take the name first.

#include <QString>

namespace runtimefile {

// The path of the runtime file <name><suffix>, e.g. "Pelmora" + ".lock"; empty when there is no folder of the
// user's own to put it in.
QString path(const QString& name, const QString& suffix);

} // namespace runtimefile
