/*
 * Copies the text one character at a time: any character outside Qt's Other_Control category
 * passes unchanged, and a control character is kept only when isKept finds a matching flag. Every
 * other control character becomes its hex escape. isKept looks at the character itself and, for a
 * CR, at the one after it.
 */
#include "core/services/VisibleText.h"

namespace {

bool isKept(const QString& text, qsizetype index, bsHelper::KeptControls kept)
{
    using bsHelper::KeptControl;
    switch (text.at(index).unicode()) {
    case u'\t':
        return kept.testFlag(KeptControl::Tab);
    case u'\n':
        return kept.testFlag(KeptControl::LineBreaks);
    case u'\r':
        // A CR counts as a line break only when an LF follows it. With LineBreaks alone, "a\r\nb"
        // stays as it is, while "a\rb" becomes "a\x0db".
        return kept.testFlag(KeptControl::CarriageReturn) ||
               (kept.testFlag(KeptControl::LineBreaks) && index + 1 < text.size() && text.at(index + 1) == u'\n');
    default:
        return false;
    }
}

} // namespace

namespace bsHelper {

QString VisibleText(const QString& text, KeptControls kept)
{
    QString visible;
    visible.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // Other_Control is exactly C0, DEL and C1.
        if (ch.category() != QChar::Other_Control || isKept(text, i, kept)) {
            visible.append(ch);
        } else {
            // ESC (27) gives "1b". The padding turns NUL into "00", and the C1 range ends at 0x9F,
            // so an escape never has more than two digits.
            visible.append(QStringLiteral("\\x") +
                           QString::number(ch.unicode(), 16).rightJustified(2, QLatin1Char('0')));
        }
    }
    return visible;
}

} // namespace bsHelper
