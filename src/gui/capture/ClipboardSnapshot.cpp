#include "gui/capture/ClipboardSnapshot.h"

namespace clipboardsnapshot {

std::unique_ptr<QMimeData> take(const QClipboard& clipboard)
{
    return copy(clipboard.mimeData());
}

std::unique_ptr<QMimeData> copy(const QMimeData* content)
{
    if (content == nullptr) {
        return nullptr;
    }
    auto result = std::make_unique<QMimeData>();
    for (const QString& format : content->formats()) {
        if (format.contains(QLatin1Char('/'))) {
            result->setData(format, content->data(format));
        }
    }
    if (result->formats().isEmpty()) {
        return nullptr;
    }
    return result;
}

void restore(QClipboard& clipboard, std::unique_ptr<QMimeData> snapshot)
{
    if (snapshot) {
        clipboard.setMimeData(snapshot.release());
    } else {
        clipboard.clear();
    }
}

} // namespace clipboardsnapshot
