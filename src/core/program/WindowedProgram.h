#pragma once
// The windowed program: the entry that the windows library exports. The program loads that library only when it
// shows a window, and finds this function in it by name.

extern "C" {

// Creates the application, starts up and runs the event loop; returns the process exit code.
int pelmora_run_windowed(int argc, char* argv[]);
}
