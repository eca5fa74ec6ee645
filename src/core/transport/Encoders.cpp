/*
 * Four encoders for request text, each working on the ANSI code page from codepage, so a character
 * the code page lacks is lost the same way in all of them. UrlEncode and Base64Encode work on the
 * converted bytes. CharRefEncode and XmlEscape work on the characters of a round trip through the
 * code page. The results are assembled with clsStringConcat.
 */
#include "core/transport/Encoders.h"

#include "core/platform/codepage.h"
#include "core/transport/clsStringConcat.h"

namespace {

bool isAsciiLetterOrDigit(unsigned char byte)
{
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

// Everything but letters, digits and the blank: punctuation, every control byte (a raw tab or line break would
// break the request line) and every byte from 127 on.
bool needsPercent(unsigned char byte)
{
    return byte != ' ' && !isAsciiLetterOrDigit(byte);
}

QString percentByte(unsigned char byte)
{
    // Upper-case hex padded to two digits, so a line feed gives "%0A".
    return QLatin1Char('%') + QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

} // namespace

namespace bsHelper {

QString UrlEncode(const QString& text)
{
    clsStringConcat result;
    for (const char raw : codepage::toAnsi(text)) {
        const auto byte = static_cast<unsigned char>(raw);
        // A blank becomes "+" in form encoding: "a b&c" gives "a+b%26c".
        if (byte == ' ') {
            result.Concat(QStringLiteral("+"));
        } else if (needsPercent(byte)) {
            result.Concat(percentByte(byte));
        } else {
            // Only ASCII letters and digits reach here, so one Latin-1 character holds them
            // unchanged.
            result.Concat(QString(QLatin1Char(raw)));
        }
    }
    return result.Value();
}

QString CharRefEncode(const QString& text)
{
    // Round trip through the code page: what it lacks becomes "?" here as everywhere else.
    const QString inCodePage = codepage::fromAnsi(codepage::toAnsi(text));
    clsStringConcat result;
    for (const QChar ch : inCodePage) {
        const char16_t code = ch.unicode();
        // Works on UTF-16 units after the round trip: "é" gives "&#233;". Control characters below
        // 128 other than these pass through as they are.
        if (code == '&' || code == '<' || code == '>' || code >= 128) {
            result.Concat(QStringLiteral("&#") + QString::number(code) + QLatin1Char(';'));
        } else {
            result.Concat(QString(ch));
        }
    }
    return result.Value();
}

QString XmlEscape(const QString& text)
{
    const QString inCodePage = codepage::fromAnsi(codepage::toAnsi(text));
    clsStringConcat result;
    for (const QChar ch : inCodePage) {
        switch (ch.unicode()) {
        case u'&':
            result.Concat(QStringLiteral("&amp;"));
            break;
        case u'<':
            result.Concat(QStringLiteral("&lt;"));
            break;
        case u'>':
            result.Concat(QStringLiteral("&gt;"));
            break;
        case u'"':
            result.Concat(QStringLiteral("&quot;"));
            break;
        case u'\'':
            result.Concat(QStringLiteral("&apos;"));
            break;
        default:
            // Tab, CR and LF become references so that an attribute value keeps them. Above 0xFF a
            // reference is written, while 0x80 to 0xFF stay as plain characters: "é" stays, "€"
            // becomes "&#8364;".
            if (ch == u'\t' || ch == u'\r' || ch == u'\n' || ch.unicode() > 0xFF) {
                result.Concat(QStringLiteral("&#") + QString::number(ch.unicode()) + QLatin1Char(';'));
            } else {
                result.Concat(QString(ch));
            }
        }
    }
    return result.Value();
}

QString Base64Encode(const QString& text)
{
    // The Base64 of the code-page bytes, not of UTF-8, so "é" counts as one byte.
    return QString::fromLatin1(codepage::toAnsi(text).toBase64());
}

} // namespace bsHelper
