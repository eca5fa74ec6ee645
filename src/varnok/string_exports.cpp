#include "varnok/Argument.h"
#include "varnok/varnok.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

// Upper case of ASCII letters and of the letters a umlaut, o umlaut, u umlaut, e acute, n tilde, a ring and
// c cedilla at their Windows-1252 places; every other byte stays.
char upperCase(char byte)
{
    switch (static_cast<unsigned char>(byte)) {
    case 0xE4:
    case 0xF6:
    case 0xFC:
    case 0xE9:
    case 0xF1:
    case 0xE5:
    case 0xE7:
        return static_cast<char>(byte - 0x20);
    default:
        return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : byte;
    }
}

std::string upperCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](char byte) { return upperCase(byte); });
    return text;
}

} // namespace

VARNOK_EXPORT BSTR str_CommandLineArg(BSTR* commandLine, BSTR* keyword)
{
    const std::string text = upperCase(Argument(commandLine).bytes());
    const std::string key = upperCase(Argument(keyword).bytes());
    const std::size_t found = text.empty() ? std::string::npos : text.find(key);
    if (found == std::string::npos) {
        return newString("");
    }
    std::string_view rest = std::string_view(text).substr(found + key.size());
    std::string_view stops = " /-";
    // A quoted value runs to the closing quote, over blanks, slashes and hyphens.
    if (rest.starts_with('"')) {
        rest.remove_prefix(1);
        stops = "\"";
    }
    return newString(rest.substr(0, std::min(rest.find_first_of(stops), rest.size())));
}
