#pragma once
// Windows-1252, the one 8-bit code page of the program, without Qt: per character for the Qt conversions, and
// between code page bytes and UTF-8 for the places where the Windows stand-ins meet Linux file names and files.

#include <string>
#include <string_view>

namespace cp1252 {

// The character of one code page byte. The five bytes the code page leaves undefined map to the control
// characters of the same value, so nothing received is lost.
char32_t toUnicode(unsigned char byte);
// The code page byte of one character, "?" when the code page lacks it.
char fromUnicode(char32_t character);

std::string toUtf8(std::string_view ansi);
// Malformed UTF-8 (overlong forms, surrogates and code points beyond U+10FFFF included) becomes "?" as well, one for
// each well-formed beginning of a sequence and one for each byte that begins none.
std::string fromUtf8(std::string_view utf8);

} // namespace cp1252
