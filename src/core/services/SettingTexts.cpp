/*
 * Writes several text settings in order; when one write fails, the texts of those already written
 * are put back before a ProgramError is raised.
 */
#include "core/services/SettingTexts.h"

#include "core/platform/IgnoreErrors.h"
#include "core/platform/ProgramError.h"
#include "core/services/varnokbinding.h"

namespace bsHelper {

void SaveSettingTexts(const QList<SettingText>& values)
{
    QList<SettingText> earlier;
    for (const SettingText& value : values) {
        const QString before = varnok::reg_GetSettingString(value.key, value.name, QString());
        if (varnok::reg_SaveSettingString(value.key, value.name, value.text) != 0) {
            for (const SettingText& written : std::as_const(earlier)) {
                // Each write-back is best effort: its own failure is ignored, so the error raised
                // names the value that failed.
                IgnoreErrors([&] { varnok::reg_SaveSettingString(written.key, written.name, written.text); });
            }
            throw ProgramError(ErrorNumber::PathFileAccess, QStringLiteral("varnok"),
                               QStringLiteral("The settings could not be saved (value \"") + value.name +
                                   QStringLiteral("\" under ") + value.key + QStringLiteral(")."));
        }
        // Keeps the text read before this write, so a later failure can restore it.
        earlier.append({value.key, value.name, before});
    }
}

} // namespace bsHelper
