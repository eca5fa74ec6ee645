#include "gui/capture/SelectedText.h"

#include <QClipboard>
#include <QGuiApplication>

namespace bsHelper {

bool SelectionNeedsFocus()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QString ReadSelectedText()
{
    const QClipboard& clipboard = *QGuiApplication::clipboard();
    // Without a primary selection (a Wayland compositor without its protocol, as Weston) only the clipboard counts.
    if (clipboard.supportsSelection()) {
        if (const QString selected = clipboard.text(QClipboard::Selection); !selected.trimmed().isEmpty()) {
            return selected;
        }
    }
    return clipboard.text(QClipboard::Clipboard);
}

} // namespace bsHelper
