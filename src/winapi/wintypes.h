#pragma once
// The plain Windows integer types of the stand-ins' signatures.

#include <cstdint>

using BOOL = int32_t;
using WORD = uint16_t;
using DWORD = uint32_t;
