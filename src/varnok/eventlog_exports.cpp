#include "varnok/Argument.h"
#include "varnok/varnok.h"
#include "winapi/eventlog.h"
#include "winapi/registry.h"
#include "winapi/version.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <string>

namespace {

constexpr char EventSourceName[] = "KORVAL";
constexpr char EventSourceKey[] = "System\\CurrentControlSet\\Services\\EventLog\\Application\\KORVAL";
// The message file value keeps the size of the buffer it was first read into: the path, its NUL and zero bytes.
constexpr std::size_t MessageFileSize = 128;
constexpr DWORD TypesSupported = EVENTLOG_ERROR_TYPE | EVENTLOG_WARNING_TYPE | EVENTLOG_INFORMATION_TYPE;

// The library's own file, found once when it is loaded, before the working folder can change.
std::string& libraryFile()
{
    static std::string path;
    return path;
}

std::string findLibraryFile()
{
    static const char anchor = 0;
    Dl_info info{};
    char resolved[PATH_MAX];
    if (dladdr(&anchor, &info) == 0 || info.dli_fname == nullptr || realpath(info.dli_fname, resolved) == nullptr) {
        return std::string();
    }
    return resolved;
}

// Every load tries to register the event source; only a process that may write the machine hive succeeds.
__attribute__((constructor)) void registerEventSourceAtLoad()
{
    libraryFile() = findLibraryFile();
    log_NTAddRegEvent();
}

} // namespace

VARNOK_EXPORT int32_t log_NTWriteLog(int32_t type, BSTR* message, int32_t eventId)
{
    const HANDLE source = RegisterEventSourceA(nullptr, EventSourceName);
    if (source == nullptr) {
        return 0;
    }
    const std::string text = Argument(message).text();
    const char* strings[] = {text.c_str()};
    const BOOL reported =
        ReportEventA(source, static_cast<WORD>(type), 0, static_cast<DWORD>(eventId), nullptr, 1, 0, strings, nullptr);
    DeregisterEventSource(source);
    return reported;
}

VARNOK_EXPORT int32_t log_NTAddRegEvent()
{
    HKEY key = nullptr;
    const LONG created = RegCreateKeyExA(HKEY_LOCAL_MACHINE, EventSourceKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                         KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (created != ERROR_SUCCESS) {
        return created;
    }
    // A path longer than the buffer is kept whole rather than cut off.
    std::string messageFile = libraryFile();
    messageFile.resize(std::max(MessageFileSize, messageFile.size() + 1), '\0');
    LONG written = RegSetValueExA(key, "EventMessageFile", 0, REG_SZ, reinterpret_cast<const BYTE*>(messageFile.data()),
                                  static_cast<DWORD>(messageFile.size()));
    if (written == ERROR_SUCCESS) {
        written = RegSetValueExA(key, "TypesSupported", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&TypesSupported),
                                 sizeof TypesSupported);
    }
    if (written != ERROR_SUCCESS) {
        RegCloseKey(key);
        return written;
    }
    return RegCloseKey(key);
}

VARNOK_EXPORT int32_t log_NTDelRegEvent()
{
    return RegDeleteKeyA(HKEY_LOCAL_MACHINE, EventSourceKey);
}

VARNOK_EXPORT int32_t msc_IsWinNT()
{
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    GetVersionExA(&info);
    return info.dwPlatformId == VER_PLATFORM_WIN32_NT ? -1 : 0;
}
