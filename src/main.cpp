#include "app/bsMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int exitCode = bsMain::Main();
    return exitCode >= 0 ? exitCode : app.exec();
}
