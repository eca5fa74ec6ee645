/*
 * Saves the clipboard's formats whose names hold a '/' into a new QMimeData and later puts it
 * back; a nullptr snapshot stands for a clipboard with nothing to keep.
 */
#include "capture/ClipboardSnapshot.h"

namespace clipboardsnapshot {

std::unique_ptr<QMimeData> take(const QClipboard& clipboard)
{
    const QMimeData* current = clipboard.mimeData();
    if (current == nullptr) {
        return nullptr;
    }
    auto copy = std::make_unique<QMimeData>();
    for (const QString& format : current->formats()) {
        if (format.contains(QLatin1Char('/'))) {
            copy->setData(format, current->data(format));
        }
    }
    if (copy->formats().isEmpty()) {
        return nullptr;
    }
    return copy;
}

void restore(QClipboard& clipboard, std::unique_ptr<QMimeData> snapshot)
{
    if (snapshot) {
        // The clipboard takes ownership of the data, hence release().
        clipboard.setMimeData(snapshot.release());
    } else {
        clipboard.clear();
    }
}

} // namespace clipboardsnapshot
