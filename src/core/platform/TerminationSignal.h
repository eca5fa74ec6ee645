#pragma once
// The session ending (SIGTERM, SIGHUP) or Ctrl+C (SIGINT) ends the program the orderly way, as a close from code
// does, instead of killing it between two log lines.

#include <functional>

namespace terminationsignal {

// Calls onSignal on the event loop's thread when one of the signals arrives; call once.
void install(std::function<void()> onSignal);

} // namespace terminationsignal
