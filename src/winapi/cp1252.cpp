#include "winapi/cp1252.h"

#include <array>
#include <cstddef>

namespace {

// Windows-1252 bytes 0x80 to 0x9F; 0 marks the five bytes the code page leaves undefined.
constexpr std::array<char16_t, 32> HighControlBlock = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

void appendUtf8(std::string& out, char32_t character)
{
    const auto put = [&out](char32_t bits) { out.push_back(static_cast<char>(bits)); };
    if (character < 0x80) {
        put(character);
    } else if (character < 0x800) {
        put(0xC0 | (character >> 6));
        put(0x80 | (character & 0x3F));
    } else {
        put(0xE0 | (character >> 12));
        put(0x80 | ((character >> 6) & 0x3F));
        put(0x80 | (character & 0x3F));
    }
}

// Decodes one UTF-8 character at utf8[pos] and moves pos past it; a malformed sequence yields U+FFFD and moves past
// its well-formed beginning only. The byte after the lead is held to Unicode's table of well-formed sequences,
// narrower after E0, ED, F0 and F4, so an overlong form ("/" as E0 80 AF), a surrogate or a code point beyond
// U+10FFFF is no character.
char32_t nextUtf8(std::string_view utf8, std::size_t& pos)
{
    const auto lead = static_cast<unsigned char>(utf8[pos++]);
    if (lead < 0x80) {
        return lead;
    }
    std::size_t length = 0;
    char32_t character = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 1;
        character = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 2;
        character = lead & 0x0F;
        secondLow = lead == 0xE0 ? 0xA0 : 0x80;
        secondHigh = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 3;
        character = lead & 0x07;
        secondLow = lead == 0xF0 ? 0x90 : 0x80;
        secondHigh = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0xFFFD;
    }
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char low = i == 0 ? secondLow : 0x80;
        const unsigned char high = i == 0 ? secondHigh : 0xBF;
        if (pos >= utf8.size() || static_cast<unsigned char>(utf8[pos]) < low ||
            static_cast<unsigned char>(utf8[pos]) > high) {
            return 0xFFFD;
        }
        character = (character << 6) | (static_cast<unsigned char>(utf8[pos++]) & 0x3F);
    }
    return character;
}

} // namespace

namespace cp1252 {

char32_t toUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0 && HighControlBlock[byte - 0x80] != 0) {
        return HighControlBlock[byte - 0x80];
    }
    return byte;
}

char fromUnicode(char32_t character)
{
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
        return static_cast<char>(character);
    }
    if (character < 0xA0 && HighControlBlock[character - 0x80] == 0) {
        return static_cast<char>(character);
    }
    for (std::size_t i = 0; i < HighControlBlock.size(); ++i) {
        if (HighControlBlock[i] != 0 && HighControlBlock[i] == character) {
            return static_cast<char>(0x80 + i);
        }
    }
    return '?';
}

std::string toUtf8(std::string_view ansi)
{
    std::string out;
    out.reserve(ansi.size());
    for (const char byte : ansi) {
        appendUtf8(out, toUnicode(static_cast<unsigned char>(byte)));
    }
    return out;
}

std::string fromUtf8(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        out.push_back(fromUnicode(nextUtf8(utf8, pos)));
    }
    return out;
}

} // namespace cp1252
