#include "gui/widgets/ShowHelp.h"

#include "core/services/StartupHelpers.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace bsHelper {

void ShowHelp()
{
    // A missing help file shows nothing, not the desktop's error about it.
    const QString file = HelpFilePath();
    if (QFileInfo::exists(file)) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(file));
    }
}

} // namespace bsHelper
