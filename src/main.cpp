#include "core/platform/ProgramFile.h"
#include "core/program/CommandLineConfig.h"
#include "core/program/CommandLineHelp.h"
#include "core/program/CommandLineSend.h"
#include "core/program/WindowedProgram.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <dlfcn.h>

namespace {

using RunWindowed = decltype(&pelmora_run_windowed);

// The GUI library beside the program file; it stays loaded until the process ends.
RunWindowed loadWindows()
{
    const QString path = programfile::folder() + QStringLiteral("/libpelmora-gui.so");
    // Functions bound on their first call: a start runs few of the library's functions.
    void* library = dlopen(QFile::encodeName(path).constData(), RTLD_LAZY);
    auto* entry = library == nullptr ? nullptr : reinterpret_cast<RunWindowed>(dlsym(library, "pelmora_run_windowed"));
    if (entry == nullptr) {
        std::fprintf(stderr, "pelmora: cannot load the windows: %s\n", dlerror());
    }
    return entry;
}

} // namespace

int main(int argc, char* argv[])
{
    // A send from the command line needs no display: no window, no tray icon, no single-instance test, and no GUI
    // library loaded.
    const QString firstArgument = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (CommandLineSend::IsRequested(firstArgument)) {
        QCoreApplication app(argc, argv);
        return CommandLineSend::Run(app.arguments().mid(1));
    }
    // The gateway setup from the command line needs no display either.
    if (CommandLineConfig::IsRequested(firstArgument)) {
        QCoreApplication app(argc, argv);
        return CommandLineConfig::Run(app.arguments().mid(2));
    }
    // Answered without a window, so without a display too.
    if (CommandLineHelp::IsRequested(firstArgument)) {
        QCoreApplication app(argc, argv);
        return CommandLineHelp::Run(firstArgument);
    }
    if (!CommandLineHelp::HasDisplay()) {
        QCoreApplication app(argc, argv);
        return CommandLineHelp::RefuseWithoutDisplay();
    }
    const RunWindowed runWindowed = loadWindows();
    return runWindowed == nullptr ? 1 : runWindowed(argc, argv);
}
