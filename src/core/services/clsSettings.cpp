/*
 * Moves the settings between the object and the varnok registry binding. The constructor prepares
 * the locale's country code and then calls ReadSettings, which loads each value with its default
 * and also sets the global CurrentLanguage. WriteSettings stores every value and then the
 * autostart entry under the Run key. Save turns a failed store into a ProgramError with the
 * catalogue's text.
 */
#include "core/services/clsSettings.h"

#include "core/platform/LocaleCountryCode.h"
#include "core/platform/ProgramError.h"
#include "core/platform/ProgramFile.h"
#include "core/services/LeadingNumber.h"
#include "core/services/bsLanguage.h"
#include "core/services/globals.h"
#include "core/services/varnokbinding.h"

namespace {

const QString RunKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run");
// Message number.
constexpr qint32 SettingsNotSaved = 72;

QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

QString clsSettings::MainKey()
{
    return QStringLiteral("Software\\KORVAL\\Pelmora");
}

// The locale's country code behind "00", so 49 gives "0049". It must be set before ReadSettings,
// which passes it as the default for CountryCode.
clsSettings::clsSettings()
    : mStrKey(MainKey()), mStrCountryCode(QStringLiteral("00") + QString::number(bsHelper::LocaleCountryCode()))
{
    ReadSettings();
}

qint32 clsSettings::StoredLanguage()
{
    // The leading integer of the stored text. An absent value reads as "2", which is English.
    return bsHelper::LeadingInteger(
        varnok::reg_GetSettingString(MainKey(), QStringLiteral("Language"), QStringLiteral("2")));
}

void clsSettings::ReadSettings()
{
    const auto read = [this](const QString& name, const QString& defaultText) {
        return varnok::reg_GetSettingString(mStrKey, name, defaultText);
    };
    const auto readFlag = [&read](const QString& name) {
        // A flag is on when the leading number of its text is not zero. An absent value reads as
        // "0", which is off.
        return bsHelper::LeadingNumber(read(name, QStringLiteral("0"))) != 0;
    };
    mBolGotoSysTray = readFlag(QStringLiteral("GotoSystray"));
    mLngInterface = bsHelper::LeadingInteger(read(QStringLiteral("Interface"), QStringLiteral("0")));
    mBolAutoStart = readFlag(QStringLiteral("AutoStart"));
    mBolDoLog = readFlag(QStringLiteral("Log"));
    mBolDoLogSMS = readFlag(QStringLiteral("LogSMS"));
    mLngMouseButton = bsHelper::LeadingInteger(read(QStringLiteral("MouseButton"), QStringLiteral("2")));
    mLngAddKey = bsHelper::LeadingInteger(read(QStringLiteral("AddKey"), QStringLiteral("18")));
    mStrCountryCode = read(QStringLiteral("CountryCode"), mStrCountryCode);
    // Every ReadSettings switches the global catalogue language to the stored one.
    CurrentLanguage = StoredLanguage();
    // A code stored with its terminating NUL loses that one character.
    if (mStrCountryCode.contains(QChar(0))) {
        mStrCountryCode.chop(1);
    }
}

bool clsSettings::WriteSettings()
{
    bool stored = true;
    const auto write = [this, &stored](const QString& name, const QString& text) {
        // The call comes before "&& stored", so every value is still written after an earlier
        // failure. stored stays false once any write has returned non-zero.
        stored = varnok::reg_SaveSettingString(mStrKey, name, text) == 0 && stored;
    };
    write(QStringLiteral("AutoStart"), flag(mBolAutoStart));
    write(QStringLiteral("GotoSystray"), flag(mBolGotoSysTray));
    write(QStringLiteral("Interface"), QString::number(mLngInterface));
    write(QStringLiteral("Log"), flag(mBolDoLog));
    write(QStringLiteral("LogSMS"), flag(mBolDoLogSMS));
    write(QStringLiteral("MouseButton"), QString::number(mLngMouseButton));
    write(QStringLiteral("AddKey"), QString::number(mLngAddKey));
    write(QStringLiteral("CountryCode"), mStrCountryCode);
    write(QStringLiteral("Language"), QString::number(CurrentLanguage));
    // WriteAutostartEntry is the left operand, so the Run entry is written even when a value
    // failed.
    return WriteAutostartEntry() && stored;
}

void clsSettings::Save()
{
    if (!WriteSettings()) {
        throw ProgramError(ErrorNumber::PathFileAccess, QStringLiteral("varnok"),
                           bsLanguage::GetText(SettingsNotSaved));
    }
}

bool clsSettings::WriteAutostartEntry() const
{
    // Written on every save, so a moved program file is registered again.
    if (mBolAutoStart) {
        return varnok::reg_SaveSettingString(RunKey, AppTitle, programfile::path()) == 0;
    }
    // Turned off: an existing entry is emptied, never deleted; an absent one stays absent.
    if (!varnok::reg_GetSettingString(RunKey, AppTitle, QString()).isEmpty()) {
        return varnok::reg_SaveSettingString(RunKey, AppTitle, QString()) == 0;
    }
    return true;
}
