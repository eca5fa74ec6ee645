#pragma once
// Waits that keep the user interface running: a local event loop ends when the awaited thing happens or the time
// is up. Nothing spins; between checks the thread sleeps in the event loop.

#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <functional>

namespace localwait {

using std::chrono::milliseconds;

// Lets window events run for the given time.
void pause(milliseconds duration);
// Checks condition every interval until it holds (true) or timeout has passed (false); a negative timeout waits
// for as long as it takes. A condition that holds at once returns without running events.
bool until(const std::function<bool()>& condition, milliseconds interval, milliseconds timeout);

// Waits until sender emits signal or timeout has passed; true when the signal came.
template <typename Sender, typename Signal> bool forSignal(const Sender* sender, Signal signal, milliseconds timeout)
{
    QEventLoop loop;
    bool came = false;
    QObject::connect(sender, signal, &loop, [&] {
        came = true;
        loop.quit();
    });
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    loop.exec();
    return came;
}

} // namespace localwait
