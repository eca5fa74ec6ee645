#pragma once
// The session ending (SIGTERM, SIGHUP) or Ctrl+C (SIGINT) is handled the orderly way, as a close from code is,
// instead of killing the program between two log lines.

#include <functional>

namespace terminationsignal {

// Calls onSignal with the signal's number on the event loop's thread when one of the signals arrives; call once.
void install(std::function<void(int signal)> onSignal);

} // namespace terminationsignal
