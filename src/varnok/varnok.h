#pragma once
// The helper library's exported functions: plain C names, strings as BSTR variables passed by address.

#include "platform/winapi/bstr.h"

#include <cstdint>

#define VARNOK_EXPORT extern "C" __attribute__((visibility("default")))

VARNOK_EXPORT BSTR reg_GetSettingString(BSTR* key, BSTR* name, BSTR* defaultText);
VARNOK_EXPORT int32_t reg_SaveSettingString(BSTR* key, BSTR* name, BSTR* text);
VARNOK_EXPORT BSTR reg_GetSettingSimple(BSTR* app, BSTR* section, BSTR* name, BSTR* defaultText);
VARNOK_EXPORT int32_t reg_SaveSettingSimple(BSTR* app, BSTR* section, BSTR* name, BSTR* text);
