#pragma once
// The windowed program: the entry of the GUI library, which the program loads only when it shows a window.

extern "C" {

// Creates the application, starts up and runs the event loop; returns the process exit code.
int pelmora_run_windowed(int argc, char* argv[]);
}
