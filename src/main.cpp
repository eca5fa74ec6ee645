#include "app/CommandLineSend.h"
#include "app/bsMain.h"
#include "ui/QtMessageBoxes.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // A send from the command line needs no display: no window, no tray icon, no single-instance test.
    if (argc > 1 && CommandLineSend::IsRequested(QString::fromLocal8Bit(argv[1]))) {
        QCoreApplication app(argc, argv);
        return CommandLineSend::Run(app.arguments().mid(1));
    }
    QApplication app(argc, argv);
    ui::InstallQtMessageBoxes();
    const int exitCode = bsMain::Main();
    return exitCode >= 0 ? exitCode : app.exec();
}
