#include "gui/capture/LocalWait.h"

namespace localwait {

void pause(milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

bool until(const std::function<bool()>& condition, milliseconds interval, milliseconds timeout)
{
    if (condition()) {
        return true;
    }
    QEventLoop loop;
    bool met = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition()) {
            met = true;
            loop.quit();
        }
    });
    poll.start(interval);
    if (timeout >= milliseconds::zero()) {
        QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    }
    loop.exec();
    return met;
}

} // namespace localwait
