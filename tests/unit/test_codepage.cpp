/*
 * Checks the Windows-1252 conversions. codepage::toAnsi and fromAnsi map text and bytes both ways,
 * and write characters outside the code page as question marks. cp1252::fromUtf8 turns UTF-8 into
 * code page bytes, replacing malformed or unmappable sequences with question marks, and reverses
 * toUtf8 for all 256 byte values. OutgoingText composes decomposed accents, and
 * UnsendableCharacters names, in the current language, each character the code page cannot hold.
 */
#include "core/platform/codepage.h"
#include "core/services/MessageText.h"
#include "core/services/bsLanguage.h"
#include "core/services/globals.h"
#include "winapi/cp1252.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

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
    // A letter outside the code page and a character outside the basic plane each give one
    // question mark, so a UTF-16 surrogate pair is not counted as two characters.
    EXPECT_EQ(codepage::toAnsi(QStringLiteral("a\u0416b\U0001F600c")), QByteArray("a?b?c"));
}

TEST(Codepage, ReadsUtf8NamesAndTakesNothingMalformedForACharacter)
{
    struct Case
    {
        std::string_view utf8;
        // Expected code page bytes. Each cut-short, overlong, surrogate or out-of-range sequence
        // becomes one or more question marks, as the cases show.
        std::string_view ansi;
    };
    const Case cases[] = {
        {"Gr\xc3\xb6\xc3\x9f"
         "e \xe2\x82\xac",
         "Gr\xf6\xdf"
         "e \x80"},
        {"\xc2\x81", "\x81"},
        {"\xf0\x9f\x98\x80", "?"},
        // Cut short: the well-formed beginning is one "?", the byte that follows stands.
        {"\xe2\x82/", "?/"},
        {"\x80\xbf", "??"},
        // An overlong "/" or NUL is no "/" or NUL, and neither are surrogates or code points beyond U+10FFFF.
        {"a\xe0\x80\xaf"
         "b",
         "a???b"},
        {"\xc0\xaf", "??"},
        {std::string_view("\xf0\x80\x80\x80", 4), "????"},
        {"\xed\xa0\x80", "???"},
        {"\xf4\x90\x80\x80", "????"},
        {"\xef\xbf\xbd\xf4\x8f\xbf\xbf", "??"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp1252::fromUtf8(c.utf8), c.ansi) << c.utf8;
    }
    // Every byte value is converted to UTF-8 and back and must come out as itself, so toUtf8 and
    // fromUtf8 are inverse over the whole code page.
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte) {
        everyByte += static_cast<char>(byte);
    }
    EXPECT_EQ(cp1252::fromUtf8(cp1252::toUtf8(everyByte)), everyByte);
}

TEST(Codepage, TheCharactersAMessageCannotCarryAreNamedOnceEachAfterComposing)
{
    struct Case
    {
        QString typed;
        QString outgoing;
        // Empty when every character can be sent. Otherwise it is the prefix followed by each
        // unsendable character and its code point, in order of first appearance, so the repeated
        // letters in the Cyrillic case are named once.
        QString refusal;
    };
    const QString refusal = QStringLiteral("These characters cannot be sent in an SMS: ");
    const Case cases[] = {
        {QStringLiteral("Gr\u00fc\u00dfe \u20ac? \u2122"), QStringLiteral("Gr\u00fc\u00dfe \u20ac? \u2122"), QString()},
        // A decomposed accent is composed into the character the code page holds.
        {QStringLiteral("Caf\u0065\u0301"), QStringLiteral("Caf\u00e9"), QString()},
        {QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442 \u043c\u0438\u0440"),
         QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442 \u043c\u0438\u0440"),
         refusal + QStringLiteral("\u041f (U+041F), \u0440 (U+0440), \u0438 (U+0438), \u0432 (U+0432), "
                                  "\u0435 (U+0435), \u0442 (U+0442), \u043c (U+043C)")},
        {QStringLiteral("\u4f60\u597d\u4f60"), QStringLiteral("\u4f60\u597d\u4f60"),
         refusal + QStringLiteral("\u4f60 (U+4F60), \u597d (U+597D)")},
        // Outside the basic plane: one character, not two halves.
        {QStringLiteral("ok \U0001F600\U0001F600"), QStringLiteral("ok \U0001F600\U0001F600"),
         refusal + QStringLiteral("\U0001F600 (U+1F600)")},
        // A mark without a composed form stays a mark of its own.
        {QStringLiteral("q\u0301"), QStringLiteral("q\u0301"), refusal + QStringLiteral("\u0301 (U+0301)")},
    };
    // UnsendableCharacters words its message by the global CurrentLanguage, so the test sets
    // English and then German, and sets it back to 0 at the end.
    CurrentLanguage = bsLanguage::English;
    for (const Case& test : cases) {
        const QString outgoing = bsHelper::OutgoingText(test.typed);
        EXPECT_EQ(outgoing.toStdString(), test.outgoing.toStdString());
        EXPECT_EQ(bsHelper::UnsendableCharacters(outgoing).toStdString(), test.refusal.toStdString());
    }
    CurrentLanguage = bsLanguage::German;
    EXPECT_EQ(bsHelper::UnsendableCharacters(QStringLiteral("\u4f60")),
              QStringLiteral("Diese Zeichen k\u00f6nnen per SMS nicht gesendet werden: \u4f60 (U+4F60)"));
    CurrentLanguage = 0;
}
