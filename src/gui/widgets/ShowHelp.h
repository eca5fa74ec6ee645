#pragma once
// Opens the help file of the current language next to the program.

namespace bsHelper {

// Errors are ignored: a missing help file shows nothing.
void ShowHelp();

} // namespace bsHelper
