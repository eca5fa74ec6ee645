#include "app/bsMain.h"
#include "ui/QtMessageBoxes.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ui::InstallQtMessageBoxes();
    const int exitCode = bsMain::Main();
    return exitCode >= 0 ? exitCode : app.exec();
}
