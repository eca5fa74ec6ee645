#pragma once
// `pelmora --send NUMBER TEXT`: one message through the configured gateway, without a window or a display.

#include <QStringList>

namespace CommandLineSend {

// True when the first argument after the program name asks for a command-line send.
bool IsRequested(const QString& firstArgument);
// Sends and prints the outcome; returns 0 when sent, 1 when refused or failed, 2 on bad usage or input.
int Run(const QStringList& arguments);

} // namespace CommandLineSend
