#pragma once
// Opens the help page of the current language in the desktop's web browser.

#include <QString>

namespace bsHelper {

// The page of bsHelper::HelpFilePath.
void ShowHelp();
// Opens a help page in the default web browser; a missing page shows nothing, not the desktop's error about it.
void OpenHelpPage(const QString& page);

} // namespace bsHelper
