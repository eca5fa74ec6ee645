// Test programs run GoogleTest inside a Qt application, so sockets, timers and widgets have an event loop.

#include <QApplication>
#include <gtest/gtest.h>

namespace testenv {
void setUpProcess();
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build's leak check counts no memory that the C library keeps on purpose: newlocale(3) keeps the list
// of locale folders it searched for a locale that is not installed.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:__argz_add_sep\n";
}

// This leak check misreads the thread-local storage of a library loaded with dlopen (the numbering plans) on this C
// library and stops with a fatal error at exit; without its lookups intercepted, that storage is simply not searched.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
#endif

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
