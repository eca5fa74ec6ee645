#include "core/program/WindowedProgram.h"

#include "gui/widgets/QtMessageBoxes.h"
#include "gui/windows/bsMain.h"

#include <QApplication>

int pelmora_run_windowed(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ui::InstallQtMessageBoxes();
    const int exitCode = bsMain::Main();
    return exitCode >= 0 ? exitCode : app.exec();
}
