#pragma once
// Small helpers for the registry store tests: typed reads and writes and a handle that closes itself.

#include "winapi/registry.h"

#include <string>

namespace regtest {

// A key handle closed at the end of the scope.
class Key
{
public:
    Key() = default;
    ~Key() { RegCloseKey(mHandle); }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    HKEY* out() { return &mHandle; }
    operator HKEY() const { return mHandle; }

private:
    HKEY mHandle = nullptr;
};

inline LONG create(HKEY root, const std::string& path, Key& key)
{
    return RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, key.out(),
                           nullptr);
}

inline LONG set(HKEY key, const char* name, DWORD type, const std::string& data)
{
    return RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                          static_cast<DWORD>(data.size()));
}

// Creates the key and stores the value in it, as one caller of the store does.
inline LONG store(HKEY root, const std::string& path, const char* name, DWORD type, const std::string& data)
{
    Key key;
    const LONG created = create(root, path, key);
    return created != ERROR_SUCCESS ? created : set(key, name, type, data);
}

struct Value
{
    LONG result = ERROR_SUCCESS;
    DWORD type = 0;
    std::string data;
};

// Reads a value the way the helper library does: size first, then the data.
inline Value query(HKEY key, const char* name)
{
    Value value;
    DWORD size = 0;
    value.result = RegQueryValueExA(key, name, nullptr, &value.type, nullptr, &size);
    if (value.result == ERROR_SUCCESS) {
        value.data.resize(size);
        value.result =
            RegQueryValueExA(key, name, nullptr, &value.type, reinterpret_cast<BYTE*>(value.data.data()), &size);
    }
    return value;
}

inline Value load(HKEY root, const std::string& path, const char* name)
{
    Key key;
    const LONG opened = RegOpenKeyExA(root, path.c_str(), 0, KEY_ALL_ACCESS, key.out());
    return opened != ERROR_SUCCESS ? Value{opened, 0, {}} : query(key, name);
}

} // namespace regtest
