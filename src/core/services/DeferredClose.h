#pragma once
// A close of the program carried out inside a modal dialog or an exchange would free what that nested event loop
// still uses (the dialog, the gateway driver). Such stretches hold a DeferClose; a close requested meanwhile is
// carried out on the event loop right after the last of them has ended. Runs on the UI thread only.

#include <functional>

namespace bsHelper {

class DeferClose
{
public:
    DeferClose();
    ~DeferClose();
    DeferClose(const DeferClose&) = delete;
    DeferClose& operator=(const DeferClose&) = delete;
};

// Runs close at once when nothing defers it, else once the last DeferClose has ended; a later request replaces
// one still waiting.
void RequestClose(std::function<void()> close);
// True while a requested close waits to be carried out.
bool ClosePending();
// True while a dialog or an exchange holds a DeferClose.
bool CloseDeferred();

} // namespace bsHelper
