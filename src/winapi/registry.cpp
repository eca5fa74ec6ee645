/*
 * Implements the registry calls over one store per hive. Hive roots are fixed pseudo-handles, and
 * each call connects them to their store for itself. RegOpenKeyExA and RegCreateKeyExA hand out
 * heap-allocated RegistryKey records, connected when opened and kept in a mutex-guarded set until
 * RegCloseKey removes and frees them. Every value or delete call resolves its handle through
 * KeyAccess, which refuses any pointer not in that set. Values written to the current user's Run
 * key also go to the autostart writer. A missing Personal value under the shell folders key is
 * answered with the documents folder.
 */
#include "winapi/registry.h"

#include "winapi/AutostartEntry.h"
#include "winapi/DocumentsFolder.h"
#include "winapi/RegistryDatabase.h"
#include "winapi/cp1252.h"

#include <algorithm>
#include <mutex>
#include <string_view>
#include <unordered_set>

struct RegistryKey
{
    Hive hive;
    // Null for a hive root until KeyAccess::openConnected connects it; filled when a handle is
    // opened.
    std::shared_ptr<RegistryDatabase> db;
    RegistryDatabase::KeyId id;
    // The key's path from the hive root, for the keys the Linux side mirrors or answers.
    std::vector<std::string> path;
};

namespace {

const std::vector<std::string> RunKey = {"Software", "Microsoft", "Windows", "CurrentVersion", "Run"};

// Guards the handle set; every lookup, insertion and removal holds it.
std::mutex handlesMutex;
// The open handles: anything else given as a key is refused rather than followed.
std::unordered_set<HKEY>& openHandles()
{
    static std::unordered_set<HKEY> handles;
    return handles;
}

// ASCII-only case folding; strings of different lengths never match, because std::equal is given
// both ends.
bool sameName(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; };
        return lower(x) == lower(y);
    });
}

bool isKey(const RegistryKey& key, Hive hive, const std::vector<std::string>& path)
{
    // The whole path must match name by name, so a subkey of the Run key is not the Run key.
    return key.hive == hive && std::equal(key.path.begin(), key.path.end(), path.begin(), path.end(), sameName);
}

// The names of a backslash path; empty parts are skipped.
std::vector<std::string> splitPath(const char* path)
{
    std::vector<std::string> names;
    std::string_view rest = path == nullptr ? std::string_view() : std::string_view(path);
    while (!rest.empty()) {
        // When no backslash remains, find gives npos and end becomes the rest's length, so the
        // last name is taken and remove_prefix empties rest.
        const std::size_t end = std::min(rest.find('\\'), rest.size());
        if (end > 0) {
            names.emplace_back(rest.substr(0, end));
        }
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return names;
}

std::string_view valueName(const char* name)
{
    // Null and empty both give an empty view, which is the unnamed value.
    return name == nullptr ? std::string_view() : std::string_view(name);
}

// The key a handle stands for during one call: an open handle, or a hive root opened for this call only.
class KeyAccess
{
public:
    LONG open(HKEY handle)
    {
        // Hive roots are never in the handle set; each call gets a fresh root record with an empty
        // path and no connection.
        if (handle == HKEY_CURRENT_USER || handle == HKEY_LOCAL_MACHINE) {
            mRoot.hive = handle == HKEY_CURRENT_USER ? Hive::CurrentUser : Hive::LocalMachine;
            mRoot.id = RegistryDatabase::RootKey;
            mKey = &mRoot;
            return ERROR_SUCCESS;
        }
        const std::lock_guard lock(handlesMutex);
        if (!openHandles().contains(handle)) {
            return ERROR_INVALID_HANDLE;
        }
        mKey = handle;
        return ERROR_SUCCESS;
    }
    // Takes the handle and connects a hive root to its store; an open handle has its connection already.
    LONG openConnected(HKEY handle, bool createStore)
    {
        if (const LONG opened = open(handle); opened != ERROR_SUCCESS) {
            return opened;
        }
        // Only RegSetValueExA passes createStore as true; the reading and deleting calls pass
        // false.
        return mKey->db ? ERROR_SUCCESS : RegistryDatabase::connect(mKey->hive, createStore, mKey->db);
    }
    RegistryKey& operator*() const { return *mKey; }
    RegistryKey* operator->() const { return mKey; }

private:
    // Holds a hive root so mKey can point at it without a heap allocation; mKey is valid only
    // while this KeyAccess lives.
    RegistryKey mRoot{};
    RegistryKey* mKey = nullptr;
};

// Hands out a handle for a key found or created below the given one.
LONG openBelow(HKEY parent, const char* subKey, bool create, REGSAM access, HKEY* result, DWORD* disposition)
{
    if (result == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    *result = nullptr;
    KeyAccess from;
    if (const LONG opened = from.open(parent); opened != ERROR_SUCCESS) {
        return opened;
    }
    // The new key starts from the parent's hive and path; unique_ptr frees it on every early
    // return.
    auto key = std::make_unique<RegistryKey>(RegistryKey{from->hive, nullptr, 0, from->path});
    if (const LONG opened = RegistryDatabase::connect(key->hive, create, key->db); opened != ERROR_SUCCESS) {
        return opened;
    }
    // Write access to a read-only store is refused before any lookup is done.
    if ((access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY)) != 0 && key->db->readOnly()) {
        return ERROR_ACCESS_DENIED;
    }
    const std::vector<std::string> names = splitPath(subKey);
    bool created = false;
    // from->id belongs to the same hive whose store key->db connects to, so the lookup starts from
    // the parent key.
    const LONG found =
        create ? key->db->createKey(from->id, names, key->id, created) : key->db->findKey(from->id, names, key->id);
    if (found != ERROR_SUCCESS) {
        return found;
    }
    // The path stays relative to the hive root, so isKey recognises mirrored keys whatever parent
    // the handle came from.
    key->path.insert(key->path.end(), names.begin(), names.end());
    if (disposition != nullptr) {
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    }
    // The handle becomes visible to other calls only once it is fully built.
    const std::lock_guard lock(handlesMutex);
    *result = key.release();
    openHandles().insert(*result);
    return ERROR_SUCCESS;
}

// A stored value, or what the Linux side answers for a value Windows always has.
LONG readValue(RegistryKey& key, std::string_view name, std::optional<RegistryDatabase::Value>& value)
{
    const LONG read = key.db->readValue(key.id, name, value);
    // A stored Personal value wins; the documents folder is answered only when the store has none.
    if (read == ERROR_SUCCESS && !value && isKey(key, Hive::CurrentUser, xdg::ShellFoldersKey) &&
        sameName(name, "Personal")) {
        // Converted to Windows-1252 with a terminating NUL, as REG_SZ data is stored.
        value = RegistryDatabase::Value{REG_SZ, cp1252::fromUtf8(xdg::documentsDir()) + '\0'};
    }
    return read;
}

} // namespace

LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD, REGSAM access, HKEY* result)
{
    return openBelow(key, subKey, false, access, result, nullptr);
}

LONG RegCreateKeyExA(HKEY key, const char* subKey, DWORD, char*, DWORD, REGSAM access, const void*, HKEY* result,
                     DWORD* disposition)
{
    return openBelow(key, subKey, true, access, result, disposition);
}

LONG RegQueryValueExA(HKEY key, const char* name, DWORD*, DWORD* type, BYTE* data, DWORD* dataSize)
{
    // A buffer without its size is rejected before any store is touched.
    if (data != nullptr && dataSize == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    KeyAccess access;
    if (const LONG opened = access.openConnected(key, false); opened != ERROR_SUCCESS) {
        return opened;
    }
    std::optional<RegistryDatabase::Value> value;
    if (const LONG read = readValue(*access, valueName(name), value); read != ERROR_SUCCESS) {
        return read;
    }
    if (!value) {
        return ERROR_FILE_NOT_FOUND;
    }
    if (type != nullptr) {
        *type = value->type;
    }
    // Without dataSize only the type is reported.
    if (dataSize == nullptr) {
        return ERROR_SUCCESS;
    }
    const DWORD capacity = *dataSize;
    *dataSize = static_cast<DWORD>(value->data.size());
    if (data == nullptr) {
        return ERROR_SUCCESS;
    }
    // On ERROR_MORE_DATA the buffer is untouched and dataSize already holds the size needed; for
    // example, 5 bytes of data and a 4-byte buffer leave dataSize at 5.
    if (capacity < value->data.size()) {
        return ERROR_MORE_DATA;
    }
    std::copy(value->data.begin(), value->data.end(), data);
    return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY key, const char* name, DWORD, DWORD type, const BYTE* data, DWORD dataSize)
{
    // A null buffer with size 0 stores an empty value.
    if (data == nullptr && dataSize != 0) {
        return ERROR_INVALID_PARAMETER;
    }
    KeyAccess access;
    if (const LONG opened = access.openConnected(key, true); opened != ERROR_SUCCESS) {
        return opened;
    }
    const std::string_view valueText = valueName(name);
    const RegistryDatabase::Value value{
        type, data == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(data), dataSize)};
    // Only named string values of the current user's Run key are mirrored; the unnamed value and
    // other types are only stored.
    const bool mirrored =
        isKey(*access, Hive::CurrentUser, RunKey) && !valueText.empty() && (type == REG_SZ || type == REG_EXPAND_SZ);
    // The autostart write is handed to writeValue as a callback; data "app.exe\0" gives the
    // command "app.exe".
    return access->db->writeValue(access->id, valueText, value, [&] {
        // The command ends at its first NUL, as Windows reads it.
        return mirrored ? autostart::writeEntry(valueText, value.data.substr(0, value.data.find('\0'))) : ERROR_SUCCESS;
    });
}

LONG RegDeleteKeyA(HKEY key, const char* subKey)
{
    if (subKey == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    KeyAccess access;
    if (const LONG opened = access.openConnected(key, false); opened != ERROR_SUCCESS) {
        return opened;
    }
    RegistryDatabase::KeyId target = 0;
    if (const LONG found = access->db->findKey(access->id, splitPath(subKey), target); found != ERROR_SUCCESS) {
        return found;
    }
    return access->db->deleteKey(target);
}

LONG RegDeleteValueA(HKEY key, const char* name)
{
    KeyAccess access;
    if (const LONG opened = access.openConnected(key, false); opened != ERROR_SUCCESS) {
        return opened;
    }
    return access->db->deleteValue(access->id, valueName(name));
}

LONG RegCloseKey(HKEY key)
{
    // Closing a hive root does nothing and succeeds.
    if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) {
        return ERROR_SUCCESS;
    }
    const std::lock_guard lock(handlesMutex);
    // The handle leaves the set under the lock before it is freed, so a second close gives
    // ERROR_INVALID_HANDLE.
    if (openHandles().erase(key) == 0) {
        return ERROR_INVALID_HANDLE;
    }
    delete key;
    return ERROR_SUCCESS;
}
