#include "varnok/varnok.h"

VARNOK_EXPORT BSTR reg_GetSettingString(BSTR*, BSTR*, BSTR* defaultText)
{
    return SysAllocStringByteLen(*defaultText, SysStringByteLen(*defaultText));
}

VARNOK_EXPORT int32_t reg_SaveSettingString(BSTR*, BSTR*, BSTR*)
{
    return 1;
}

VARNOK_EXPORT BSTR reg_GetSettingSimple(BSTR*, BSTR*, BSTR*, BSTR* defaultText)
{
    return SysAllocStringByteLen(*defaultText, SysStringByteLen(*defaultText));
}

VARNOK_EXPORT int32_t reg_SaveSettingSimple(BSTR*, BSTR*, BSTR*, BSTR*)
{
    return 1;
}
