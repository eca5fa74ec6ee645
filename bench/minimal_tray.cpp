// The floor of the windowed start: a minimal Qt Widgets program with a tray icon and one window.

#include <QApplication>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QSystemTrayIcon tray(app.style()->standardIcon(QStyle::SP_ComputerIcon));
    tray.show();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(320, 200);
    window.show();
    return app.exec();
}
