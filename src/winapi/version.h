#pragma once
// GetVersionExA: Linux reports itself as a system of the Windows NT family, with the kernel's release numbers.

#include "winapi/wintypes.h"

constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFOA
{
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    char szCSDVersion[128];
};

static_assert(sizeof(OSVERSIONINFOA) == 148);

// Fills the record; FALSE when its size field is not the record's size.
BOOL GetVersionExA(OSVERSIONINFOA* info);
