#pragma once
// OLE Automation strings as they cross the helper library's boundary: a 4-byte byte count, the bytes, and two
// NUL bytes; the handle points at the first byte. Plain malloc/free underneath, so program and library may free
// each other's strings.

#include <cstdint>
#include <cstdlib>
#include <cstring>

using BSTR = char*;

inline BSTR SysAllocStringByteLen(const char* data, uint32_t length)
{
    auto* block = static_cast<char*>(std::malloc(sizeof(uint32_t) + length + 2));
    if (block == nullptr) {
        return nullptr;
    }
    std::memcpy(block, &length, sizeof length);
    BSTR text = block + sizeof(uint32_t);
    if (data != nullptr) {
        std::memcpy(text, data, length);
    } else {
        std::memset(text, 0, length);
    }
    text[length] = '\0';
    text[length + 1] = '\0';
    return text;
}

inline void SysFreeString(BSTR text)
{
    if (text != nullptr) {
        std::free(text - sizeof(uint32_t));
    }
}

// Byte count of a string; a null handle is the empty string.
inline uint32_t SysStringByteLen(BSTR text)
{
    if (text == nullptr) {
        return 0;
    }
    uint32_t length = 0;
    std::memcpy(&length, text - sizeof(uint32_t), sizeof length);
    return length;
}
