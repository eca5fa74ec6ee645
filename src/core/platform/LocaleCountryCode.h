#pragma once

#include <QtGlobal>

namespace bsHelper {

// The international dialling code of the user's locale (int_prefix of LC_TELEPHONE: 49 for de_DE, 1 for en_US);
// 0 when it cannot be read, as in the C locale.
qint32 LocaleCountryCode();

} // namespace bsHelper
