#pragma once
// Start-up and shutdown of the windowed program.

namespace bsMain {

// Prepares everything the windows need and loads the main window; returns the process exit code to use when no
// window was loaded, or -1 when the program runs on in the event loop.
int Main();
void Shutdown();

} // namespace bsMain
