/*
 * Fills a Windows version record from uname, reporting the NT platform and the first three kernel
 * release numbers.
 */
#include "winapi/version.h"

#include <charconv>
#include <cstring>
#include <initializer_list>
#include <sys/utsname.h>

BOOL GetVersionExA(OSVERSIONINFOA* info)
{
    if (info == nullptr || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
        return 0;
    }
    *info = OSVERSIONINFOA{sizeof(OSVERSIONINFOA), 0, 0, 0, 0, {}};
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    // When uname fails, the record stays zeroed apart from its size and platform.
    utsname system{};
    if (uname(&system) == 0) {
        // "6.1.0-13-amd64": major, minor and the third number as the build.
        const char* position = system.release;
        const char* end = position + std::strlen(position);
        for (DWORD* part : {&info->dwMajorVersion, &info->dwMinorVersion, &info->dwBuildNumber}) {
            const std::from_chars_result read = std::from_chars(position, end, *part);
            // Parsing stops at the first number not followed by a dot, after from_chars has stored
            // it; "6.1.0-13-amd64" gives 6, 1 and build 0.
            if (read.ec != std::errc() || read.ptr == end || *read.ptr != '.') {
                break;
            }
            position = read.ptr + 1;
        }
    }
    return 1;
}
