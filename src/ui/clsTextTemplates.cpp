/*
 * Defines the program-wide template store and reads each numbered value from the settings key.
 */
#include "ui/clsTextTemplates.h"

#include "app/ProgramError.h"
#include "app/clsSettings.h"
#include "app/varnokbinding.h"

std::unique_ptr<clsTextTemplates> Templates;

namespace {

constexpr qint32 InvalidArgument = 5;

} // namespace

clsTextTemplates::clsTextTemplates()
{
    for (qint32 i = 1; i <= Count(); ++i) {
        // Value names are "1" to "10"; slot i-1 holds template i.
        mStrItems[i - 1] = varnok::reg_GetSettingString(Key(), QString::number(i), QString());
    }
}

QString clsTextTemplates::Key()
{
    // The templates live in a subkey of the program's main settings key.
    return clsSettings::MainKey() + QStringLiteral("\\Templates");
}

const QString& clsTextTemplates::Item(qint32 i) const
{
    if (i < 1 || i > Count()) {
        throw ProgramError(InvalidArgument, QStringLiteral("clsTextTemplates"),
                           QStringLiteral("Invalid procedure call or argument"));
    }
    return mStrItems[i - 1];
}
