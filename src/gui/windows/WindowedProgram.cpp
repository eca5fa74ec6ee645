#include "core/program/WindowedProgram.h"

#include "gui/widgets/QtMessageBoxes.h"
#include "gui/widgets/WindowFont.h"
#include "gui/windows/bsMain.h"

#include <QApplication>

#include <thread>

int pelmora_run_windowed(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ui::InstallQtMessageBoxes();
    // Finding the windows' font reads the whole font configuration: it is read on another core while the start-up
    // reads the settings, so the main window does not wait for it.
    std::thread findFont(ui::FindWindowFontFamily);
    const int exitCode = bsMain::Main();
    findFont.join();
    return exitCode >= 0 ? exitCode : app.exec();
}
