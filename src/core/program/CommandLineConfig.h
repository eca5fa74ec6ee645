#pragma once
// `pelmora --config list | show | set ...`: the gateway setup without a window or a display. The values, defaults,
// limits and checks are the setup dialog's; a secret value is read from standard input, never from the command line,
// where every user of the machine could read it in the process list.

#include <QStringList>

namespace CommandLineConfig {

// True when the first argument after the program name asks for the gateway setup.
bool IsRequested(const QString& firstArgument);
// Runs the subcommand named by the first of the arguments that follow --config; returns 0 when done, 1 when the
// settings could not be read or saved, 2 on bad usage or input, with nothing stored.
int Run(const QStringList& arguments);

} // namespace CommandLineConfig
