#include "core/program/WindowedProgram.h"

#include "gui/widgets/QtMessageBoxes.h"
#include "gui/widgets/WindowFont.h"
#include "gui/windows/bsMain.h"

#include <QApplication>

#include <fontconfig/fontconfig.h>
#include <latch>
#include <thread>

int pelmora_run_windowed(int argc, char* argv[])
{
    // Reading the font configuration and finding the windows' font take a while: they run on another core while the
    // application connects to the display and the start-up reads the settings, so the main window does not wait.
    std::latch applicationCreated(1);
    std::thread findFont([&applicationCreated] {
        FcInit();
        applicationCreated.wait();
        ui::FindWindowFontFamily();
    });
    QApplication app(argc, argv);
    applicationCreated.count_down();
    ui::InstallQtMessageBoxes();
    const int exitCode = bsMain::Main();
    findFont.join();
    return exitCode >= 0 ? exitCode : app.exec();
}
