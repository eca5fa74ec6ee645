#include "core/transport/SecretMask.h"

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

TEST(SecretMask, HidesEveryCommonEchoOfALongSecret)
{
    const QString secret = QStringLiteral("p&ss/w\u00f6rd x");
    const QString blanks = QStringLiteral("s3cret pass");
    struct Case
    {
        const char* echo;
        QString secret;
    };
    const Case cases[] = {
        {"p&ss/w\u00f6rd x", secret},
        // UTF-8 bytes read as Windows-1252.
        {"p&ss/w\u00c3\u00b6rd x", secret},
        {"p%26ss%2Fw%F6rd+x", secret},
        {"p%26ss%2fw%f6rd%20x", secret},
        {"p%26ss%2Fw%C3%B6rd%20x", secret},
        {"%70%26%73s/w%c3%b6rd+x", secret},
        {"p&amp;ss/w&ouml;rd x", secret},
        {"p&#38;ss&#47;w&#246;rd&#32;x", secret},
        {"p&#x26;ss&#X2f;w&#xF6;rd x", secret},
        // Numbered by code page byte, and without the ";".
        {"p&#38ss/w&#246rd x", secret},
        {"cCZzcy93", QStringLiteral("p&ss/w")},
        {"cCZzcy939nJkIHg=", secret},
        {"cCZzcy93w7ZyZCB4", secret},
        {"s3cret+pass", blanks},
        {"s3cret%20pass", blanks},
        {"s3cret&#x20;pass", blanks},
    };
    for (const Case& c : cases) {
        const QString text = QStringLiteral("echo ") + QString::fromUtf8(c.echo) + QStringLiteral(" done");
        EXPECT_EQ(bsHelper::MaskEchoes(text, {c.secret}), QStringLiteral("echo ***** done")) << c.echo;
    }
}

TEST(SecretMask, LeavesShortSecretsAndNearMissesAlone)
{
    struct Case
    {
        const char* text;
        QStringList secrets;
        const char* masked;
    };
    const Case cases[] = {
        {"HTTP/1.0 200 OK\r\n\r\nID: 200 to 41791234567",
         {QStringLiteral("200"), QStringLiteral("1234")},
         "HTTP/1.0 200 OK\r\n\r\nID: 200 to 41791234567"},
        {"12345 is five", {QStringLiteral("12345")}, "12345 is five"},
        {"123456 is six", {QStringLiteral("123456")}, "***** is six"},
        {"S3CRET pass, s3cret-pass, s3cret%2pass",
         {QStringLiteral("s3cret pass")},
         "S3CRET pass, s3cret-pass, s3cret%2pass"},
        // A blank may stand as "+", but a "+" of the secret only as itself or "%2B".
        {"a+b+c+d a b c d a%2Bb%2bc+d", {QStringLiteral("a+b+c+d")}, "***** a b c d *****"},
        // Base64 of the secret inside a longer Base64 text: the characters that carry any of its bits go.
        {"Basic am9lOnAmc3Mvd/ZyZCB4", {QStringLiteral("p&ss/w\u00f6rd x")}, "Basic am9lO*****"},
        {"Basic am9lOnAmc3Mvd/ZyZCB4OmV4dHJh", {QStringLiteral("p&ss/w\u00f6rd x")}, "Basic am9lO*****OmV4dHJh"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bsHelper::MaskEchoes(QString::fromUtf8(c.text), c.secrets), QString::fromUtf8(c.masked)) << c.text;
    }
}

// An answer that echoes a long secret in escapes, all but its last character, then a wrong one: a near miss to
// leave alone, whichever escape it uses, and the whole echo after it still hidden. Each escape form is matched once
// per place, so this takes no longer than any other answer of its length.
TEST(SecretMask, ANearMissInEscapesOfALongSecretIsLeftAloneQuickly)
{
    const QString secret = QStringLiteral("s3cret-pass-").repeated(6).left(64);
    using Escape = QString (*)(char16_t);
    const std::pair<const char*, Escape> forms[] = {
        {"decimal reference", [](char16_t ch) -> QString { return QStringLiteral("&#%1;").arg(ch); }},
        {"hexadecimal reference", [](char16_t ch) -> QString { return QStringLiteral("&#x%1;").arg(ch, 0, 16); }},
        {"percent, upper case", [](char16_t ch) -> QString { return u'%' + QString::number(ch, 16).toUpper(); }},
        {"percent, lower case", [](char16_t ch) -> QString { return u'%' + QString::number(ch, 16); }},
    };
    for (const auto& [name, escape] : forms) {
        const auto escaped = [escape](const QString& text) {
            QString result;
            for (const QChar ch : text) {
                result += escape(ch.unicode());
            }
            return result;
        };
        const QString nearMiss = escaped(secret.chopped(1) + u'X');
        const QString text = QStringLiteral("echo ") + nearMiss + QStringLiteral(" then ") + escaped(secret) +
                             QStringLiteral(" and that is all");
        EXPECT_EQ(bsHelper::MaskEchoes(text, {secret}),
                  QStringLiteral("echo ") + nearMiss + QStringLiteral(" then ***** and that is all"))
            << name;
        EXPECT_EQ(bsHelper::MaskableLength(text, {secret}), text.size()) << name;
    }
}

TEST(SecretMask, HoldsBackTheEndThatMayContinueAnEcho)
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
        {"pw=123", {QStringLiteral("1234")}, 6},
        // An escape cut off by the end, and an encoded echo cut off in the middle.
        {"pw=%7", {QStringLiteral("s3cret")}, 3},
        {"pw=%73%33c", {QStringLiteral("s3cret")}, 3},
        {"pw=s&#51;c", {QStringLiteral("s3cret")}, 3},
        // An echo that overlaps itself: the cut goes back to the start of the one reaching across it.
        {"key abcabcab", {QStringLiteral("abcabc")}, 4},
        {"", {QStringLiteral("s3cret")}, 0},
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
