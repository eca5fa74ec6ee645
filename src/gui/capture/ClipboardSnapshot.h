#pragma once
// A deep copy of what the clipboard holds, in every format its owner offers, to be put back later.

#include <QClipboard>
#include <QMimeData>

#include <memory>

namespace clipboardsnapshot {

// Every MIME format the clipboard offers with its bytes; null when it offers none. X selection targets that are
// no MIME types (TARGETS, TIMESTAMP, ...) are left out: they describe the selection, they are not content.
std::unique_ptr<QMimeData> take(const QClipboard& clipboard);
// A deep copy of content in the same way; null for null or no MIME format.
std::unique_ptr<QMimeData> copy(const QMimeData* content);
// Puts the snapshot back; null empties the clipboard.
void restore(QClipboard& clipboard, std::unique_ptr<QMimeData> snapshot);

} // namespace clipboardsnapshot
