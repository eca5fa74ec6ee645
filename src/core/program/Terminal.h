#pragma once
// Lines for the terminal from the command line.

#include <QString>

#include <cstdio>

namespace bsHelper {

// Writes the text and a line end. A gateway's answer may be printed: its control characters are shown, so the
// terminal runs no command from it. False when the line could not be written, as to a full disk or a closed pipe.
bool PrintLine(std::FILE* stream, const QString& text);

} // namespace bsHelper
