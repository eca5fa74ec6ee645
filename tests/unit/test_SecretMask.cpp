#include "transport/SecretMask.h"

#include <gtest/gtest.h>

using bsHelper::MaskSecrets;

TEST(SecretMask, HidesEveryOccurrenceOfEverySecret)
{
    struct Case
    {
        const char* text;
        QStringList secrets;
        const char* masked;
    };
    const Case cases[] = {
        {"user=joe&password=s3cret", {QStringLiteral("s3cret")}, "user=joe&password=*****"},
        {"s3cret and s3cret", {QStringLiteral("s3cret")}, "***** and *****"},
        {"pw=p%26w&id=p&w", {QStringLiteral("p&w"), QStringLiteral("p%26w")}, "pw=*****&id=*****"},
        // Overlapping and nested secrets are hidden whole, without leaking the characters they share.
        {"xabcdx", {QStringLiteral("abc"), QStringLiteral("bcd")}, "x*****x"},
        {"password", {QStringLiteral("pass"), QStringLiteral("password")}, "*****"},
        {"aaaa", {QStringLiteral("aa")}, "*****"},
        {"nothing here", {QString(), QStringLiteral("absent")}, "nothing here"},
        {"", {QStringLiteral("x")}, ""},
        {"key", {}, "key"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MaskSecrets(QString::fromUtf8(c.text), c.secrets), QString::fromUtf8(c.masked)) << c.text;
    }
}

TEST(SecretMask, HoldsBackTheEndThatMayContinueASecret)
{
    struct Case
    {
        const char* text;
        QStringList secrets;
        qsizetype maskable;
    };
    const Case cases[] = {
        {"password=s3c", {QStringLiteral("s3cret")}, 9},
        {"password=s3cret", {QStringLiteral("s3cret")}, 15},
        {"ends with s", {QStringLiteral("s3cret")}, 10},
        {"nothing held", {QStringLiteral("s3cret")}, 12},
        {"no secrets", {}, 10},
        // A secret that overlaps itself: the cut goes back to the start of the one reaching across it.
        {"xababa", {QStringLiteral("abab")}, 1},
        {"", {QStringLiteral("x")}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bsHelper::MaskableLength(QString::fromUtf8(c.text), c.secrets), c.maskable) << c.text;
    }
}

TEST(SecretMask, HidesTheGivenSpans)
{
    struct Case
    {
        const char* text;
        QList<bsHelper::SecretRange> ranges;
        const char* masked;
    };
    const Case cases[] = {
        {"pw=200&to=200", {{3, 3}}, "pw=*****&to=200"},
        {"a=1234&b=1234", {{2, 4}, {9, 4}}, "a=*****&b=*****"},
        // Touching and overlapping spans are one run.
        {"abcdef", {{1, 2}, {3, 2}}, "a*****f"},
        {"abcdef", {{1, 3}, {2, 3}}, "a*****f"},
        // Spans reaching past either end are cut at the text's end; empty spans hide nothing.
        {"abcdef", {{4, 10}}, "abcd*****"},
        {"abcdef", {{-2, 3}}, "*****bcdef"},
        {"abcdef", {{2, 0}, {9, 1}}, "abcdef"},
        {"abcdef", {}, "abcdef"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bsHelper::MaskRanges(QString::fromUtf8(c.text), c.ranges), QString::fromUtf8(c.masked)) << c.text;
    }
}
