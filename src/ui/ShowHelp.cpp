/*
 * Opens the help file with the desktop's default handler for it.
 */
#include "ui/ShowHelp.h"

#include "app/StartupHelpers.h"

#include <QDesktopServices>
#include <QUrl>

namespace bsHelper {

void ShowHelp()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(HelpFilePath()));
}

} // namespace bsHelper
