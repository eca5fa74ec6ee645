#pragma once
// The text of a message as it goes out, and the check that every one of its characters can go out. The send
// dialog, the command line and the template editor refuse a text the code page cannot carry instead of letting
// its characters become "?"; the command line's gateway setup refuses such a value the same way.

#include <QString>

namespace bsHelper {

// The text composed (NFC): an accent typed as a separate mark goes out as the one character the code page holds.
QString OutgoingText(const QString& text);
// Empty when every character of the outgoing text can be sent; otherwise message 73 followed by the characters
// that cannot, each with its code point.
QString UnsendableCharacters(const QString& outgoing);
// The characters of the text that the code page lacks, each once with its code point, separated by commas; empty
// when it has them all.
QString MissingCharacterNames(const QString& text);

} // namespace bsHelper
