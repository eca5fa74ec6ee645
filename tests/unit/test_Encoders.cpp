#include "core/transport/Encoders.h"

#include <gtest/gtest.h>

using namespace bsHelper;

namespace {

QString q(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

TEST(Encoders, UrlEncodeKeepsOnlyLettersAndDigits)
{
    struct Case
    {
        const char* text;
        const char* encoded;
    };
    const Case cases[] = {
        {"abcxyzABCXYZ0189", "abcxyzABCXYZ0189"},
        {"a b&c", "a+b%26c"},
        {"line\r\nbreak", "line%0D%0Abreak"},
        {"-._~*", "%2D%2E%5F%7E%2A"},
        {"!/:@[`{~", "%21%2F%3A%40%5B%60%7B%7E"},
        {"+41", "%2B41"},
        {"=?", "%3D%3F"},
        // No control character passes raw into a request line.
        {"a\tb\x01\x1f\x7f", "a%09b%01%1F%7F"},
        // Windows-1252 bytes of non-ASCII text; what the code page lacks goes as "?".
        {"\u00df\u00e4\u00dc", "%DF%E4%DC"},
        {"\u20ac\u201e", "%80%84"},
        {"\u0416", "%3F"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UrlEncode(q(c.text)), q(c.encoded)) << c.text;
    }
}

TEST(Encoders, CharRefEncodeWritesTerminatedReferences)
{
    struct Case
    {
        const char* text;
        const char* encoded;
    };
    const Case cases[] = {
        {"a<b>&c", "a&#60;b&#62;&#38;c"},
        {"\"quoted\" 'x'", "\"quoted\" 'x'"},
        // The ";" keeps a following digit from changing the character.
        {"\u00e41", "&#228;1"},
        {"Gr\u00fc\u00dfe", "Gr&#252;&#223;e"},
        {"\u20ac", "&#8364;"},
        {"\u0416", "?"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CharRefEncode(q(c.text)), q(c.encoded)) << c.text;
    }
}

TEST(Encoders, XmlEscapeKeepsMarkupAndLineBreaksOutOfDocuments)
{
    struct Case
    {
        const char* text;
        const char* escaped;
    };
    const Case cases[] = {
        {"plain 123", "plain 123"},
        {"a<b>&c", "a&lt;b&gt;&amp;c"},
        {"\"quoted\" 'x'", "&quot;quoted&quot; &apos;x&apos;"},
        // An attribute value would read these as blanks.
        {"a\tb\r\nc", "a&#9;b&#13;&#10;c"},
        // Latin-1 stays as it is in an ISO-8859-1 document; the euro sign is not in it.
        {"Gr\u00fc\u00dfe \u20ac1", "Gr\u00fc\u00dfe &#8364;1"},
        {"\u0416", "?"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XmlEscape(q(c.text)), q(c.escaped)) << c.text;
    }
}

TEST(Encoders, Base64EncodePadsToFourCharacters)
{
    struct Case
    {
        const char* text;
        const char* encoded;
    };
    const Case cases[] = {
        {"", ""},           {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}, {"user:pa\u00dfword", "dXNlcjpwYd93b3Jk"},
        {"\u20ac", "gA=="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Base64Encode(q(c.text)), q(c.encoded)) << c.text;
    }
}

TEST(Encoders, Base64EncodeHasNoLineBreaksInLongTexts)
{
    const QString encoded = Base64Encode(QString(40000, QLatin1Char('x')));
    EXPECT_EQ(encoded.size(), 53336);
    EXPECT_FALSE(encoded.contains(QLatin1Char('\n')));
}
