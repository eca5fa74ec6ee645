/*
 * Opens a help page, by default the one HelpFilePath gives, with the desktop's handler for local
 * files, and skips missing pages.
 */
#include "gui/widgets/ShowHelp.h"

#include "core/services/StartupHelpers.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace bsHelper {

void ShowHelp()
{
    OpenHelpPage(HelpFilePath());
}

void OpenHelpPage(const QString& page)
{
    if (QFileInfo::exists(page)) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(page));
    }
}

} // namespace bsHelper
