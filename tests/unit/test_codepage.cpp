#include "platform/codepage.h"

#include <gtest/gtest.h>

TEST(Codepage, MapsWindows1252BytesBothWays)
{
    struct Case
    {
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {QStringLiteral("abc"), QByteArray("abc")},
        {QStringLiteral("\u00e4\u00f6\u00fc\u00df"), QByteArray("\xe4\xf6\xfc\xdf")},
        {QStringLiteral("\u20ac \u201e\u201c \u2122"), QByteArray("\x80 \x84\x93 \x99")},
        {QString(QChar(0x81)), QByteArray("\x81")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(codepage::toAnsi(c.text), c.bytes) << c.text.toStdString();
        EXPECT_EQ(codepage::fromAnsi(c.bytes), c.text) << c.text.toStdString();
    }
}

TEST(Codepage, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    EXPECT_EQ(codepage::toAnsi(QStringLiteral("a\u0416b\U0001F600c")), QByteArray("a?b?c"));
}
