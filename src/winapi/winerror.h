#pragma once
// The Windows result codes that callers of the Windows stand-ins rely on.

#include <cerrno>
#include <cstdint>

constexpr int32_t ERROR_SUCCESS = 0;
constexpr int32_t ERROR_FILE_NOT_FOUND = 2;
constexpr int32_t ERROR_ACCESS_DENIED = 5;
constexpr int32_t ERROR_INVALID_HANDLE = 6;
constexpr int32_t ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr int32_t ERROR_WRITE_FAULT = 29;
constexpr int32_t ERROR_SHARING_VIOLATION = 32;
constexpr int32_t ERROR_INVALID_PARAMETER = 87;
constexpr int32_t ERROR_MORE_DATA = 234;
constexpr int32_t ERROR_BADDB = 1009;
constexpr int32_t ERROR_CANTOPEN = 1011;
constexpr int32_t ERROR_CANTWRITE = 1013;
constexpr int32_t ERROR_KEY_DELETED = 1018;

// A failed system call as a Windows code: no permission is 5, anything else the caller's code for its operation.
inline int32_t fromErrno(int code, int32_t otherwise)
{
    return code == EACCES || code == EPERM || code == EROFS ? ERROR_ACCESS_DENIED : otherwise;
}
