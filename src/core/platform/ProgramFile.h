#pragma once
// The running program file, read from /proc/self/exe.

#include <QString>

namespace programfile {

// Full path of the program file.
QString path();
// The folder that holds it, without a trailing separator.
QString folder();
// Its name.
QString fileName();

} // namespace programfile
