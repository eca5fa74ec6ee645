/*
 * Converts between QString and Windows-1252 bytes one UTF-16 unit or byte at a time through the
 * cp1252 tables, and finds the characters the code page cannot hold.
 */
#include "core/platform/codepage.h"

#include "winapi/cp1252.h"

namespace codepage {

QByteArray toAnsi(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // A surrogate pair is one character outside the code page: one "?".
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            // Only the low half is skipped; the high half still goes through fromUnicode below.
            ++i;
        }
        bytes.append(cp1252::fromUnicode(ch.unicode()));
    }
    return bytes;
}

QString fromAnsi(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        text.append(QChar(static_cast<char16_t>(cp1252::toUnicode(static_cast<unsigned char>(byte)))));
    }
    return text;
}

QList<char32_t> missingCharacters(const QString& text)
{
    QList<char32_t> missing;
    for (const char32_t character : text.toUcs4()) {
        // A literal '?' is left out because fromUnicode returns '?' for it too. The contains check
        // keeps each character to its first appearance.
        if (character != U'?' && cp1252::fromUnicode(character) == '?' && !missing.contains(character)) {
            missing.append(character);
        }
    }
    return missing;
}

} // namespace codepage
