#pragma once
// Several text settings stored as one change: either all of them are written, or the settings stay as they were.
// The setup dialog's panels and the command line's gateway setup store their values this way.

#include <QList>
#include <QString>

namespace bsHelper {

struct SettingText
{
    // Below HKEY_CURRENT_USER.
    QString key;
    QString name;
    QString text;
};

// Writes the values in order. When a write fails, the values already written get their earlier texts back (one that
// was absent is left empty) and a ProgramError naming the value is raised.
void SaveSettingTexts(const QList<SettingText>& values);

} // namespace bsHelper
