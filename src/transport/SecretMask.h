#pragma once
// Keeps passwords and keys out of the log files.

#include <QString>
#include <QStringList>

namespace bsHelper {

// A span of a text that holds a secret: its first character (from 0) and its length.
struct SecretRange
{
    qsizetype start = 0;
    qsizetype length = 0;
};

// The text with each span hidden: every run of characters covered by one or more spans becomes one "*****".
// Spans reaching beyond the text are cut at its end.
QString MaskRanges(const QString& text, const QList<SecretRange>& ranges);

// The text with every character that belongs to an occurrence of a non-empty secret hidden: each run of such
// characters becomes one "*****". Overlapping and nested secrets are hidden whole.
QString MaskSecrets(const QString& text, const QStringList& secrets);
// For text that more text will follow: the length of its beginning that can be masked on its own. The rest is the
// longest end that begins a secret, widened to the start of any secret that reaches into it, so that every secret
// lies whole within one of the two parts.
qsizetype MaskableLength(const QString& text, const QStringList& secrets);

} // namespace bsHelper
