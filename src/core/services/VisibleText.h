#pragma once
// Text from outside the program (a gateway's answer, its status line) shown on a terminal, in a log or a window:
// its control characters are shown, never acted on. A terminal would take ESC, BEL and the like as commands, a log
// row would split on them, a NUL would cut a line short.

#include <QFlags>
#include <QString>

namespace bsHelper {

// The control characters a caller's format has a use for; all others are replaced.
enum class KeptControl
{
    Tab = 0x1,
    // LF, and CR right before an LF: the lines of a text, with either line end.
    LineBreaks = 0x2,
    // Every CR, one standing alone too, as the exchange has it.
    CarriageReturn = 0x4,
};
Q_DECLARE_FLAGS(KeptControls, KeptControl)

// The text with every control character not kept, C0 (U+0000 to U+001F), DEL (U+007F) and C1 (U+0080 to U+009F),
// replaced by a backslash, "x" and its two lower-case hex digits: "\x1b" for ESC, "\x00" for NUL, "\x90" for U+0090.
// Plain ASCII, so the stand-in survives any code page the text is written in. A backslash of the text itself stays
// as it is: the stand-in is there to be read, not to be turned back.
QString VisibleText(const QString& text, KeptControls kept = {});

} // namespace bsHelper

Q_DECLARE_OPERATORS_FOR_FLAGS(bsHelper::KeptControls)
