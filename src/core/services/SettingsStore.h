#pragma once
// The user's settings store as a whole: a store that exists but cannot be read is reported instead of being taken
// as empty, which would run the program on defaults.

#include <QString>

namespace bsHelper {

// Empty when the store can be read or is new; otherwise why it cannot be, naming its file. A store locked by
// another process is waited for once.
QString SettingsStoreProblem();

} // namespace bsHelper
