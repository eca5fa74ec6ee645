#pragma once
// Lines for and from the terminal of the command line.

#include <QString>

#include <cstdio>
#include <optional>

namespace bsHelper {

// Writes the text and a line end. A gateway's answer may be printed: its control characters are shown, so the
// terminal runs no command from it. False when the line could not be written, as to a full disk or a closed pipe.
bool PrintLine(std::FILE* stream, const QString& text);

// Takes the language setting for the texts that follow; English when the settings store cannot be read.
void UseStoredLanguage();

// One line of standard input without its line end; nothing at the end of the input. On a terminal the prompt goes
// to standard error and the typed text is not echoed; the echo comes back however the reading ends, Ctrl+C and the
// end of the session included. From a pipe or a file the line is read as it comes, without a prompt.
std::optional<QString> ReadHiddenLine(const QString& prompt);

} // namespace bsHelper
