#include "core/services/DeferredClose.h"

#include <QCoreApplication>
#include <QTimer>

#include <utility>

namespace {

int deferring = 0;
std::function<void()> pendingClose;

void runPendingClose()
{
    // A stretch that began since the close was posted defers it again; its end posts it anew.
    if (deferring > 0 || !pendingClose) {
        return;
    }
    const std::function<void()> close = std::exchange(pendingClose, nullptr);
    close();
}

} // namespace

namespace bsHelper {

DeferClose::DeferClose()
{
    ++deferring;
}

DeferClose::~DeferClose()
{
    // Posted, not run here: the caller of the dialog or exchange still has to finish with what the close frees.
    if (--deferring == 0 && pendingClose) {
        QTimer::singleShot(0, QCoreApplication::instance(), runPendingClose);
    }
}

void RequestClose(std::function<void()> close)
{
    pendingClose = std::move(close);
    runPendingClose();
}

bool ClosePending()
{
    return static_cast<bool>(pendingClose);
}

bool CloseDeferred()
{
    return deferring > 0;
}

} // namespace bsHelper
