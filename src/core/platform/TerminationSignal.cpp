#include "core/platform/TerminationSignal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The handler may only write a byte, the signal's number; the notifier on the other end does the work on the event
// loop.
int signalPipe[2] = {-1, -1};

void writeWakeUp(int signal)
{
    const auto wake = static_cast<char>(signal);
    static_cast<void>(::write(signalPipe[1], &wake, 1));
}

} // namespace

namespace terminationsignal {

void install(std::function<void(int signal)> onSignal)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [onSignal = std::move(onSignal)] {
        char signal = 0;
        if (::read(signalPipe[0], &signal, 1) == 1) {
            onSignal(signal);
        }
    });
    struct sigaction action = {};
    action.sa_handler = writeWakeUp;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace terminationsignal
