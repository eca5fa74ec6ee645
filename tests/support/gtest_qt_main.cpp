// Test programs run GoogleTest inside a Qt application, so sockets, timers and widgets have an event loop.

#include <QApplication>
#include <gtest/gtest.h>

namespace testenv {
void setUpProcess();
}

int main(int argc, char* argv[])
{
    testenv::setUpProcess();
    // Without an X server (test discovery, a terminal over SSH) widgets draw offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
