#pragma once
// Keeps passwords and keys out of the log files and off the screen: in a request by the places the caller put
// them, in an answer by every common form in which a server may echo them.

#include <QList>
#include <QString>
#include <QStringList>

namespace bsHelper {

// A span of a text that holds a secret: its first character (from 0) and its length.
struct SecretRange
{
    qsizetype start = 0;
    qsizetype length = 0;
};

// Secrets shorter than this are not searched for in answers: "1234" or "200" would hide digits of status lines
// and phone numbers, and tell what the secret is by where the stars stand.
constexpr qsizetype MinEchoLength = 6;

// The text with each span hidden: every run of characters covered by one or more spans becomes one "*****".
// Spans reaching beyond the text are cut at its end.
QString MaskRanges(const QString& text, const QList<SecretRange>& ranges);
// The text with every occurrence of a non-empty secret, as it stands, hidden.
QString MaskSecrets(const QString& text, const QStringList& secrets);
// The places where a secret of MinEchoLength characters or more is echoed: its Windows-1252 or UTF-8 bytes, each
// byte as it stands, percent-encoded in either hex case ("+" or "%20" for a blank), or as a named, decimal or
// hexadecimal character reference; or its Base64 at any alignment.
QList<SecretRange> EchoRanges(const QString& text, const QStringList& secrets);
// The text with every echo of a secret hidden.
QString MaskEchoes(const QString& text, const QStringList& secrets);
// For text that more text will follow: the length of its beginning whose echoes can be hidden on their own. The
// rest starts where an echo may begin that the text cuts off, widened back to the start of any echo reaching into
// it, so that every echo lies whole within one of the two parts.
qsizetype MaskableLength(const QString& text, const QStringList& secrets);

} // namespace bsHelper
