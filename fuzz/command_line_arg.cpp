// The helper library's str_CommandLineArg through its C ABI, as a foreign caller uses it.
//
// Input: the keyword, then the command line, as Windows-1252 bytes.

#include "FuzzBstr.h"
#include "FuzzInput.h"
#include "FuzzVarnok.h"
#include "varnok/varnok.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const auto commandLineArg =
        fuzz::Varnok::get().resolve<decltype(&::str_CommandLineArg)>("str_CommandLineArg");
    fuzz::Fields fields(data, size);
    const std::string_view keywordText = fields.next();
    const std::string_view lineText = fields.rest();
    fuzz::Bstr keyword(keywordText);
    fuzz::Bstr commandLine(lineText);

    const fuzz::Bstr value = fuzz::Bstr::adopt(commandLineArg(commandLine.variable(), keyword.variable()));
    fuzz::check(commandLine.bytes() == lineText && keyword.bytes() == keywordText, "arguments are borrowed");
    fuzz::check(value.wellFormed() && commandLine.wellFormed() && keyword.wellFormed(), "strings stay well-formed");
    const std::string_view found = value.bytes();
    fuzz::check(found.size() <= lineText.size(), "the value comes from the command line");
    fuzz::check(std::none_of(found.begin(), found.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; }),
                "the value is in upper case");
    fuzz::check(found.find('"') == std::string_view::npos || found.find_first_of(" /-") == std::string_view::npos,
                "a value ends at its closing quote, or unquoted at a blank, slash or hyphen");

    // A null address or a null string is the empty string.
    fuzz::Bstr none;
    const fuzz::Bstr fromNull = fuzz::Bstr::adopt(commandLineArg(nullptr, keyword.variable()));
    const fuzz::Bstr fromNullString = fuzz::Bstr::adopt(commandLineArg(none.variable(), nullptr));
    fuzz::check(fromNull.bytes().empty() && fromNullString.bytes().empty(), "nothing is found in an empty line");
    return 0;
}
