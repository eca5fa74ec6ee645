#pragma once
// Encoders for the values the drivers put into query strings, form bodies, XML documents and headers. Each works
// on the Windows-1252 bytes of the text; a character the code page lacks becomes "?".

#include <QString>

namespace bsHelper {

// Letters and digits stay, a blank becomes "+", every other byte becomes "%XX" (upper-case hex): punctuation,
// non-ASCII characters and every control character (CR "%0D", LF "%0A", tab "%09", byte 127 "%7F").
QString UrlEncode(const QString& text);
// "&", "<", ">" and every non-ASCII character become decimal character references ("&#228;"), numbered by the
// character's Unicode code point so XML and HTML readers both see the right character.
QString CharRefEncode(const QString& text);
// Text for an XML attribute value or element content of a document declared ISO-8859-1: the five markup
// characters become "&amp;", "&lt;", "&gt;", "&quot;" and "&apos;"; tab, CR and LF, which an attribute value would
// turn into blanks, and the Windows-1252 characters that ISO-8859-1 lacks (the euro sign) become references by
// code point.
QString XmlEscape(const QString& text);
// Standard Base64 with "=" padding and no line breaks.
QString Base64Encode(const QString& text);

} // namespace bsHelper
