#pragma once
// The Windows registry calls the helper library and the program use, on a store of our own: one SQLite database
// per hive. HKEY_CURRENT_USER lives in $XDG_CONFIG_HOME/varnok/HKEY_CURRENT_USER.sqlite (folder 0700, file
// 0600), HKEY_LOCAL_MACHINE in /var/lib/varnok/HKEY_LOCAL_MACHINE.sqlite, which only root may write; the
// environment variable VARNOK_REGISTRY_DIR moves both files into one folder. Every call is its own transaction.
//
// Key paths are backslash paths; empty parts (leading, trailing or doubled backslashes) are skipped, so "\A\\B\"
// is the key A\B and "" or "\" is the key itself. Key and value names compare ASCII case-insensitively and keep
// the spelling they were created with.

#include "winapi/winerror.h"

#include <cstdint>

using DWORD = uint32_t;
using LONG = int32_t;
using BYTE = uint8_t;
using REGSAM = uint32_t;
using HKEY = struct RegistryKey*;

inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(uintptr_t{0x80000001});
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(uintptr_t{0x80000002});

constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Opens an existing key; a request for write access to a store the process may not write fails with
// ERROR_ACCESS_DENIED.
LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD options, REGSAM access, HKEY* result);
// Opens a key, creating it and every missing key above it. Class and security attributes are not kept.
LONG RegCreateKeyExA(HKEY key, const char* subKey, DWORD reserved, char* keyClass, DWORD options, REGSAM access,
                     const void* securityAttributes, HKEY* result, DWORD* disposition);
// Reads a value (a null or empty name is the unnamed value). Without a data buffer only type and size are
// reported; a buffer smaller than the data gives ERROR_MORE_DATA and the size needed.
LONG RegQueryValueExA(HKEY key, const char* valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* dataSize);
// Stores a value as the given bytes; REG_SZ data holds a terminating NUL only when the caller includes one.
LONG RegSetValueExA(HKEY key, const char* valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);
// Deletes a key with its values; a key that still has subkeys is refused with ERROR_ACCESS_DENIED.
LONG RegDeleteKeyA(HKEY key, const char* subKey);
// Deletes a value (a null or empty name is the unnamed value); ERROR_FILE_NOT_FOUND when there is none. Nothing of
// the value's bytes is left in the store's files afterwards, neither in the database nor in its write-ahead log.
LONG RegDeleteValueA(HKEY key, const char* valueName);
LONG RegCloseKey(HKEY key);
