#pragma once
// Keeps passwords and keys out of the log files.

#include <QString>
#include <QStringList>

namespace bsHelper {

// The text with every character that belongs to an occurrence of a non-empty secret hidden: each run of such
// characters becomes one "*****". Overlapping and nested secrets are hidden whole.
QString MaskSecrets(const QString& text, const QStringList& secrets);

} // namespace bsHelper
