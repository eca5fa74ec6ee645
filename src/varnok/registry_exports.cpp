#include "varnok/Argument.h"
#include "varnok/varnok.h"
#include "winapi/registry.h"

#include <optional>
#include <string>

namespace {

// The stored REG_SZ text less its last byte (the terminating NUL of a well-formed value), or nothing. Type and data
// come from one query, so a value rewritten meanwhile is read whole in one state or the other, never as absent.
std::optional<std::string> readText(HKEY key, const Argument& name)
{
    std::string buffer(256, ' ');
    for (;;) {
        DWORD type = 0;
        auto size = static_cast<DWORD>(buffer.size());
        const LONG read =
            RegQueryValueExA(key, name.cString(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size);
        if (read == ERROR_MORE_DATA) {
            buffer.resize(size);
            continue;
        }
        if (read != ERROR_SUCCESS || type != REG_SZ) {
            return std::nullopt;
        }
        buffer.resize(size == 0 ? 0 : size - 1);
        return buffer;
    }
}

// The key path of the Simple functions; empty parts are kept as they fall.
std::string simpleKeyPath(const Argument& app, const Argument& section)
{
    return "Software\\VB and VBA Program Settings\\" + app.bytes() + "\\" + section.bytes();
}

BSTR getSetting(const char* keyPath, BSTR* name, BSTR* defaultText)
{
    Argument valueName(name);
    const Argument fallback(defaultText);
    std::string result = fallback.bytes();
    HKEY handle = nullptr;
    // Opening never creates the key. Read access is enough: a store that cannot be written (a full disk) still
    // answers with what it holds, not with the default.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_QUERY_VALUE, &handle) == ERROR_SUCCESS) {
        valueName.replaceUnnamedValueName();
        if (std::optional<std::string> stored = readText(handle, valueName)) {
            result = std::move(*stored);
        }
        RegCloseKey(handle);
    }
    return newString(result);
}

int32_t saveSetting(const char* keyPath, BSTR* name, BSTR* text)
{
    Argument valueName(name);
    Argument data(text);
    HKEY handle = nullptr;
    // A key that cannot be created or opened is a failed write too.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &handle, nullptr) != ERROR_SUCCESS) {
        return 1;
    }
    valueName.replaceUnnamedValueName();
    const std::string stored = data.bytes() + '\0';
    data.replace(stored);
    const LONG written =
        RegSetValueExA(handle, valueName.cString(), 0, REG_SZ, reinterpret_cast<const BYTE*>(stored.data()),
                       static_cast<DWORD>(stored.size()));
    RegCloseKey(handle);
    return written == ERROR_SUCCESS ? 0 : 1;
}

} // namespace

VARNOK_EXPORT BSTR reg_GetSettingString(BSTR* key, BSTR* name, BSTR* defaultText)
{
    return getSetting(Argument(key).cString(), name, defaultText);
}

VARNOK_EXPORT int32_t reg_SaveSettingString(BSTR* key, BSTR* name, BSTR* text)
{
    return saveSetting(Argument(key).cString(), name, text);
}

VARNOK_EXPORT int32_t reg_DeleteSetting(BSTR* key, BSTR* name)
{
    Argument valueName(name);
    HKEY handle = nullptr;
    const LONG opened = RegOpenKeyExA(HKEY_CURRENT_USER, Argument(key).cString(), 0, KEY_SET_VALUE, &handle);
    if (opened == ERROR_FILE_NOT_FOUND) {
        return 0;
    }
    if (opened != ERROR_SUCCESS) {
        return 1;
    }
    valueName.replaceUnnamedValueName();
    const LONG deleted = RegDeleteValueA(handle, valueName.cString());
    RegCloseKey(handle);
    return deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND ? 0 : 1;
}

VARNOK_EXPORT BSTR reg_GetSettingSimple(BSTR* app, BSTR* section, BSTR* name, BSTR* defaultText)
{
    return getSetting(simpleKeyPath(Argument(app), Argument(section)).c_str(), name, defaultText);
}

VARNOK_EXPORT int32_t reg_SaveSettingSimple(BSTR* app, BSTR* section, BSTR* name, BSTR* text)
{
    return saveSetting(simpleKeyPath(Argument(app), Argument(section)).c_str(), name, text);
}

VARNOK_EXPORT int32_t reg_CheckSettingsStore()
{
    HKEY root = nullptr;
    LONG result = RegOpenKeyExA(HKEY_CURRENT_USER, nullptr, 0, KEY_QUERY_VALUE, &root);
    if (result == ERROR_SUCCESS) {
        // Reading a value reaches the tables themselves, not only the file's header.
        DWORD type = 0;
        result = RegQueryValueExA(root, nullptr, nullptr, &type, nullptr, nullptr);
        RegCloseKey(root);
    }
    return result == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : result;
}
