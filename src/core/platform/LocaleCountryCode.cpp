#include "core/platform/LocaleCountryCode.h"

#include <cstdlib>
#include <langinfo.h>
#include <locale.h>

namespace bsHelper {

qint32 LocaleCountryCode()
{
    // The user's locale from the environment, independent of whether setlocale has run yet.
    const locale_t locale = newlocale(LC_TELEPHONE_MASK, "", locale_t(nullptr));
    if (locale == locale_t(nullptr)) {
        return 0;
    }
    const char* prefix = nl_langinfo_l(_NL_TELEPHONE_INT_PREFIX, locale);
    const qint32 code = prefix != nullptr ? static_cast<qint32>(std::strtol(prefix, nullptr, 10)) : 0;
    freelocale(locale);
    return code;
}

} // namespace bsHelper
