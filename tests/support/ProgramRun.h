#pragma once
// The whole program run as a process without a display, as over SSH: started from the build folder with no display
// and no library path, so it finds its libraries as an installed one does, and waited for while this process's
// events run on, so a fake gateway in the test serves it meanwhile.

#include "support/TestEnvironment.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace programrun {

struct Outcome
{
    // -1 when the program did not end by itself.
    int exitCode = -1;
    QString out;
    QString err;
};

void startWithoutDisplay(QProcess& program, const QStringList& arguments,
                         const QString& programFile = testenv::buildDir() + QStringLiteral("/pelmora"));
Outcome finish(QProcess& program);

} // namespace programrun
