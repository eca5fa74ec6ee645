#pragma once
// The text of a message as it goes out, and the check that every one of its characters can go out. The send
// dialog, the command line and the template editor refuse a text the code page cannot carry instead of letting
// its characters become "?".

#include <QString>

namespace bsHelper {

// The text composed (NFC): an accent typed as a separate mark goes out as the one character the code page holds.
QString OutgoingText(const QString& text);
// Empty when every character of the outgoing text can be sent; otherwise message 73 followed by the characters
// that cannot, each with its code point.
QString UnsendableCharacters(const QString& outgoing);

} // namespace bsHelper
