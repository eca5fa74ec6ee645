/*
 * Checks clsStringConcat as an append buffer. Concat adds text, LFConcat adds text and a CR LF,
 * and QConcat wraps text in double quotes without escaping the quotes inside it. Clear empties the
 * value but keeps its capacity, and many small appends cause few reallocations.
 */
#include "core/transport/clsStringConcat.h"

#include <gtest/gtest.h>

TEST(StringConcat, CollectsAppendsInOrder)
{
    clsStringConcat builder;
    EXPECT_EQ(builder.Length(), 0);
    builder.Concat(QStringLiteral("a"));
    builder.Concat(QStringLiteral("b"));
    builder.LFConcat(QStringLiteral("c"));
    EXPECT_EQ(builder.Value(), QStringLiteral("abc\r\n"));
    EXPECT_EQ(builder.Length(), 5);
    builder.QConcat(QStringLiteral("say \"hi\""));
    EXPECT_EQ(builder.Value(), QStringLiteral("abc\r\n\"say \"hi\"\""));
    builder.Concat(QString());
    // 15 is 5 for "abc" plus CR LF, and 10 for the 8 quoted characters with their two quotes; the
    // empty append adds nothing.
    EXPECT_EQ(builder.Length(), 15);
}

TEST(StringConcat, ClearEmptiesAndKeepsTheBufferForReuse)
{
    clsStringConcat builder;
    builder.Concat(QString(1000, QLatin1Char('x')));
    builder.Clear();
    EXPECT_EQ(builder.Value(), QString());
    EXPECT_EQ(builder.Length(), 0);
    builder.Concat(QStringLiteral("\u00e4"));
    EXPECT_EQ(builder.Value(), QStringLiteral("\u00e4"));
    // A capacity of at least 1000 shows that Clear kept the buffer the first Concat had grown.
    EXPECT_GE(builder.Value().capacity(), 1000);
}

TEST(StringConcat, ManySmallAppendsGrowTheBufferRarely)
{
    clsStringConcat builder;
    qsizetype growths = 0;
    qsizetype capacity = builder.Value().capacity();
    for (int i = 0; i < 100000; ++i) {
        builder.Concat(QStringLiteral("ab"));
        if (builder.Value().capacity() != capacity) {
            capacity = builder.Value().capacity();
            ++growths;
        }
    }
    EXPECT_EQ(builder.Length(), 200000);
    // 100000 appends give 200000 characters; fewer than 40 capacity changes allows growth by a
    // factor, not by a fixed step per append.
    EXPECT_LT(growths, 40);
}
