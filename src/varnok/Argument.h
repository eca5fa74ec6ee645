#pragma once
// String arguments of the exports: the address of the caller's BSTR variable, read and possibly replaced.

#include "winapi/bstr.h"

#include <string>
#include <string_view>

// A newly allocated string for the caller to free; null without memory.
inline BSTR newString(std::string_view bytes)
{
    return SysAllocStringByteLen(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// One string argument passed by reference. A null address stands for an empty variable of the library's own.
class Argument
{
public:
    explicit Argument(BSTR* variable) : mVariable(variable != nullptr ? variable : &mOwn) {}
    ~Argument() { SysFreeString(mOwn); }
    Argument(const Argument&) = delete;
    Argument& operator=(const Argument&) = delete;

    // The handle given to the system as a C string: it ends at the first NUL, a null handle is the empty name.
    const char* cString() const { return *mVariable; }
    // The same text as a string; empty for a null handle.
    std::string text() const { return *mVariable == nullptr ? std::string() : std::string(*mVariable); }
    std::string bytes() const
    {
        return std::string(*mVariable == nullptr ? "" : *mVariable, SysStringByteLen(*mVariable));
    }

    // Stores a new string in the caller's variable and frees the old one; without memory the old one stays.
    void replace(std::string_view bytes)
    {
        const BSTR fresh = newString(bytes);
        if (fresh != nullptr) {
            SysFreeString(*mVariable);
            *mVariable = fresh;
        }
    }
    // "*" names the key's unnamed value: the caller's variable becomes two NUL bytes, the empty name.
    void replaceUnnamedValueName()
    {
        if (bytes() == "*") {
            replace(std::string_view("\0\0", 2));
        }
    }

private:
    BSTR mOwn = nullptr;
    BSTR* mVariable;
};
