#include "core/services/ProgramVersion.h"

namespace bsHelper {

QString VersionText()
{
    // The numbers come from the project version in CMakeLists.txt.
    return QStringLiteral("V%1.%2.%3").arg(PELMORA_VERSION_MAJOR).arg(PELMORA_VERSION_MINOR).arg(PELMORA_VERSION_PATCH);
}

} // namespace bsHelper
