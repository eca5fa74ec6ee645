#include "core/services/VisibleText.h"

#include <gtest/gtest.h>

using bsHelper::KeptControl;
using bsHelper::VisibleText;

TEST(VisibleText, ShowsEveryControlCharacterTheCallerDoesNotKeep)
{
    const bsHelper::KeptControls lines = KeptControl::LineBreaks;
    const bsHelper::KeptControls exchange = KeptControl::Tab | KeptControl::LineBreaks | KeptControl::CarriageReturn;
    struct Case
    {
        QString text;
        bsHelper::KeptControls kept;
        QString visible;
    };
    const Case cases[] = {
        {QStringLiteral("\u001b]0;PWNED\u0007\u001b[2J"), {}, QStringLiteral("\\x1b]0;PWNED\\x07\\x1b[2J")},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b\u001f\u007f"), exchange,
         QStringLiteral("a\\x00b\\x1f\\x7f")},
        // C1 from its first character to its last; the characters just outside it stay.
        {QStringLiteral("\u00a0\u0080\u0090\u009f\u00ff \u20ac"),
         {},
         QStringLiteral("\u00a0\\x80\\x90\\x9f\u00ff \u20ac")},
        {QStringLiteral("a\tb\r\nc\nd\re"), {}, QStringLiteral("a\\x09b\\x0d\\x0ac\\x0ad\\x0de")},
        // Lines stay lines; a CR alone would move a terminal's cursor back over what was written.
        {QStringLiteral("a\tb\r\nc\nd\re\r"), lines, QStringLiteral("a\\x09b\r\nc\nd\\x0de\\x0d")},
        {QStringLiteral("a\tb\r\nc\nd\re\r"), exchange, QStringLiteral("a\tb\r\nc\nd\re\r")},
        {QStringLiteral("plain \\x1b text"), {}, QStringLiteral("plain \\x1b text")},
        {QString(), {}, QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VisibleText(c.text, c.kept), c.visible) << c.visible.toStdString();
    }
}
