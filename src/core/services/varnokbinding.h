#pragma once
// The program's binding to the helper library's registry functions. The library is loaded by name on the first
// call, from the program's own folder first; every argument crosses as a temporary Windows-1252 copy, so what the
// library does to its arguments never reaches the caller's text. A library that cannot be loaded raises a
// ProgramError.

#include <QString>

namespace varnok {

// The stored text of a REG_SZ value under HKEY_CURRENT_USER, or defaultText.
QString reg_GetSettingString(const QString& key, const QString& name, const QString& defaultText);
// 0 when stored, 1 when the value could not be written.
qint32 reg_SaveSettingString(const QString& key, const QString& name, const QString& text);
// 0 when the value is gone from the store, without a trace in its files; 1 when it could not be deleted.
qint32 reg_DeleteSetting(const QString& key, const QString& name);
// 0 when the settings store can be read or is new, else the Windows error code why it cannot be.
qint32 reg_CheckSettingsStore();

} // namespace varnok
