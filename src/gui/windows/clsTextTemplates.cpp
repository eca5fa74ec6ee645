/*
 * Keeps the numbered text templates, 1 to Count(), in memory, read once from the Templates subkey
 * of the main settings key with each number as its value name. setItem writes a changed template
 * to the settings first and updates the copy only after the save succeeds, so a failed save throws
 * and keeps the old text.
 */
#include "gui/windows/clsTextTemplates.h"

#include "core/platform/ProgramError.h"
#include "core/services/clsSettings.h"
#include "core/services/varnokbinding.h"

std::unique_ptr<clsTextTemplates> Templates;

clsTextTemplates::clsTextTemplates()
{
    for (qint32 i = 1; i <= Count(); ++i) {
        // A template never saved reads as an empty text.
        mStrItems[i - 1] = varnok::reg_GetSettingString(Key(), QString::number(i), QString());
    }
}

QString clsTextTemplates::Key()
{
    return clsSettings::MainKey() + QStringLiteral("\\Templates");
}

const QString& clsTextTemplates::Item(qint32 i) const
{
    return mStrItems[Index(i)];
}

void clsTextTemplates::setItem(qint32 i, const QString& text)
{
    QString& stored = mStrItems[Index(i)];
    if (stored == text) {
        return;
    }
    if (varnok::reg_SaveSettingString(Key(), QString::number(i), text) != 0) {
        throw ProgramError(ErrorNumber::PathFileAccess, QStringLiteral("varnok"),
                           QStringLiteral("The template ") + QString::number(i) +
                               QStringLiteral(" could not be saved (") + Key() + QStringLiteral(")."));
    }
    stored = text;
}

std::size_t clsTextTemplates::Index(qint32 i) const
{
    if (i < 1 || i > Count()) {
        throw ProgramError(ErrorNumber::InvalidArgument, QStringLiteral("clsTextTemplates"),
                           QStringLiteral("Invalid procedure call or argument"));
    }
    // Numbers start at 1: template 1 is element 0.
    return static_cast<std::size_t>(i - 1);
}
