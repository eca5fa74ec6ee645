#pragma once
// A caller's BSTR variable for the targets of the helper library's C ABI: made from an input's bytes, freed at the
// end, and looked at as the library left it.

#include "winapi/bstr.h"

#include <cstring>
#include <string_view>

namespace fuzz {

class Bstr
{
public:
    // A variable holding the null string.
    Bstr() = default;
    explicit Bstr(std::string_view text) : mText(SysAllocStringByteLen(text.data(), static_cast<uint32_t>(text.size())))
    {}
    // Takes over a string the library returned.
    static Bstr adopt(BSTR text)
    {
        Bstr owner;
        owner.mText = text;
        return owner;
    }
    Bstr(Bstr&& other) noexcept : mText(other.mText) { other.mText = nullptr; }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    Bstr& operator=(Bstr&&) = delete;
    ~Bstr() { SysFreeString(mText); }

    // The address handed to the library, which may replace the string.
    BSTR* variable() { return &mText; }
    std::string_view bytes() const { return {mText == nullptr ? "" : mText, SysStringByteLen(mText)}; }
    // Ends with the two NUL bytes every BSTR carries; the null string counts as well-formed.
    bool wellFormed() const
    {
        return mText == nullptr ||
               (mText[SysStringByteLen(mText)] == '\0' && mText[SysStringByteLen(mText) + 1] == '\0');
    }

private:
    BSTR mText = nullptr;
};

} // namespace fuzz
