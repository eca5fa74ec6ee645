/*
 * Tests the settings object against the registry store: defaults on a first start, stored texts
 * read by their leading number, writing every value and reading it back, autostart in both the Run
 * key and the desktop autostart file, and a value the store refuses, plus the number parser and
 * the locale's telephone prefix. SettingsTest starts each test from testenv::freshRegistryDir,
 * removes the autostart file under XDG_CONFIG_HOME and zeroes the global CurrentLanguage, which
 * clsSettings both reads and writes.
 */
#include "core/platform/LocaleCountryCode.h"
#include "core/platform/ProgramFile.h"
#include "core/services/LeadingNumber.h"
#include "core/services/clsSettings.h"
#include "core/services/globals.h"
#include "core/services/varnokbinding.h"
#include "support/SqliteStore.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString MainKey = QStringLiteral("Software\\KORVAL\\Pelmora");
const QString RunKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run");

// The marker default tells a missing value from an empty one, which the autostart test needs when
// the Run entry is emptied but kept.
QString stored(const QString& key, const QString& name)
{
    return varnok::reg_GetSettingString(key, name, QStringLiteral("<absent>"));
}

QString autostartEntry()
{
    return QString::fromUtf8(
        testenv::readFile(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart/Pelmora.desktop")));
}

class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testenv::freshRegistryDir();
        QFile::remove(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart/Pelmora.desktop"));
        // Reset because constructing clsSettings sets this global, to 2 on a first start and to
        // the stored value otherwise, as the tests below check.
        CurrentLanguage = 0;
    }
};

} // namespace

TEST(LeadingNumber, ReadsTheLeadingNumberOfAText)
{
    struct Case
    {
        const char* text;
        double number;
        qint32 integer;
    };
    // The integer form rounds a tie to the even neighbour: 2.5 gives 2 and 3.5 gives 4. A number
    // beyond qint32, such as 99999999999, gives 0, and an exponent needs its digits, so "1e" reads
    // as 1.
    const Case cases[] = {
        {"", 0, 0},         {"abc", 0, 0},
        {"7", 7, 7},        {"  42abc", 42, 42},
        {"-1", -1, -1},     {"2.5", 2.5, 2},
        {"3.5", 3.5, 4},    {"0.4", 0.4, 0},
        {"1e2x", 100, 100}, {"1e", 1, 1},
        {".5", 0.5, 0},     {"-", 0, 0},
        {"0049", 49, 49},   {"99999999999", 99999999999.0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(bsHelper::LeadingNumber(QString::fromLatin1(c.text)), c.number) << c.text;
        EXPECT_EQ(bsHelper::LeadingInteger(QString::fromLatin1(c.text)), c.integer) << c.text;
    }
}

TEST_F(SettingsTest, FirstStartReadsTheDefaultsAndWritesNothing)
{
    clsSettings settings;
    EXPECT_FALSE(settings.GotoSysTray());
    EXPECT_EQ(settings.Interface(), 0);
    EXPECT_FALSE(settings.AutoStart());
    EXPECT_FALSE(settings.DoLog());
    EXPECT_FALSE(settings.DoLogSMS());
    EXPECT_EQ(settings.MouseButton(), 2);
    EXPECT_EQ(settings.AddKey(), 18);
    EXPECT_EQ(settings.CountryCode(), QStringLiteral("00") + QString::number(bsHelper::LocaleCountryCode()));
    EXPECT_EQ(CurrentLanguage, 2);
    for (const char* name : {"GotoSystray", "Interface", "AutoStart", "Log", "LogSMS", "MouseButton", "AddKey",
                             "CountryCode", "Language"}) {
        EXPECT_EQ(stored(MainKey, QString::fromLatin1(name)), QStringLiteral("<absent>")) << name;
    }
    EXPECT_EQ(stored(RunKey, AppTitle), QStringLiteral("<absent>"));
}

TEST_F(SettingsTest, StoredTextsReadByTheirLeadingNumber)
{
    struct Case
    {
        const char* gotoSystray;
        bool expectedFlag;
        const char* interfaceNumber;
        qint32 expectedInterface;
    };
    // Any nonzero leading number, -1 included, sets the flag; text without one reads as 0; "12.5"
    // as Interface gives 12, the tie rounding to the even neighbour.
    const Case cases[] = {
        {"2", true, "7", 7},      {"-1", true, "99", 99},   {"", false, "abc", 0},
        {"abc", false, "-1", -1}, {"0", false, "12.5", 12},
    };
    for (const Case& c : cases) {
        varnok::reg_SaveSettingString(MainKey, QStringLiteral("GotoSystray"), QString::fromLatin1(c.gotoSystray));
        varnok::reg_SaveSettingString(MainKey, QStringLiteral("Interface"), QString::fromLatin1(c.interfaceNumber));
        clsSettings settings;
        EXPECT_EQ(settings.GotoSysTray(), c.expectedFlag) << c.gotoSystray;
        EXPECT_EQ(settings.Interface(), c.expectedInterface) << c.interfaceNumber;
    }
}

TEST_F(SettingsTest, CountryCodeStoredWithItsNulReadsWithoutIt)
{
    varnok::reg_SaveSettingString(MainKey, QStringLiteral("CountryCode"), QStringLiteral("0049") + QChar(0));
    clsSettings settings;
    EXPECT_EQ(settings.CountryCode(), QStringLiteral("0049"));
}

TEST_F(SettingsTest, WriteSettingsStoresEveryValueAndLeavesTheObjectUnchanged)
{
    clsSettings settings;
    settings.setGotoSysTray(true);
    settings.setInterface(13);
    settings.setDoLog(true);
    settings.setDoLogSMS(true);
    settings.setMouseButton(4);
    settings.setAddKey(17);
    settings.setCountryCode(QStringLiteral("0043"));
    CurrentLanguage = 1;
    EXPECT_TRUE(settings.WriteSettings());

    EXPECT_EQ(settings.CountryCode(), QStringLiteral("0043"));
    // AutoStart is written as "0" although the test never set it, and Language comes from the
    // global CurrentLanguage set above, not from the object.
    const std::pair<const char*, const char*> expected[] = {
        {"AutoStart", "0"},   {"GotoSystray", "1"}, {"Interface", "13"},     {"Log", "1"},      {"LogSMS", "1"},
        {"MouseButton", "4"}, {"AddKey", "17"},     {"CountryCode", "0043"}, {"Language", "1"},
    };
    for (const auto& [name, text] : expected) {
        // The library stores each text with its terminating NUL and reads it back without.
        EXPECT_EQ(stored(MainKey, QString::fromLatin1(name)), QString::fromLatin1(text)) << name;
    }

    // Zeroed so the check below proves that constructing from the store brings the global back to
    // the stored 1.
    CurrentLanguage = 0;
    clsSettings reread;
    EXPECT_TRUE(reread.GotoSysTray());
    EXPECT_EQ(reread.Interface(), 13);
    EXPECT_TRUE(reread.DoLog());
    EXPECT_TRUE(reread.DoLogSMS());
    EXPECT_EQ(reread.MouseButton(), 4);
    EXPECT_EQ(reread.AddKey(), 17);
    EXPECT_EQ(reread.CountryCode(), QStringLiteral("0043"));
    EXPECT_EQ(CurrentLanguage, 1);
}

TEST_F(SettingsTest, AutostartOnRegistersTheProgramAndOffEmptiesTheEntry)
{
    clsSettings settings;
    settings.WriteSettings();
    EXPECT_EQ(stored(RunKey, AppTitle), QStringLiteral("<absent>")) << "off with no entry creates none";
    EXPECT_TRUE(autostartEntry().isEmpty());

    settings.setAutoStart(true);
    settings.WriteSettings();
    // On: the program path goes under the Run key and into the Exec line of the desktop autostart
    // file.
    EXPECT_EQ(stored(RunKey, AppTitle), programfile::path());
    const QString entry = autostartEntry();
    EXPECT_TRUE(entry.contains(QStringLiteral("Exec=") + programfile::path())) << entry.toStdString();
    EXPECT_FALSE(entry.contains(QStringLiteral("Hidden=true"))) << entry.toStdString();

    settings.setAutoStart(false);
    settings.WriteSettings();
    // Off again: the Run value stays but is emptied, and the desktop file is kept but marked
    // Hidden=true instead of being removed.
    EXPECT_EQ(stored(RunKey, AppTitle), QString());
    EXPECT_TRUE(autostartEntry().contains(QStringLiteral("Hidden=true")));
}

TEST(LocaleCountryCode, ReadsTheTelephonePrefixOfTheUsersLocale)
{
    QTemporaryDir locales;
    const QString definitions = QStringLiteral("/usr/share/i18n/locales/de_DE");
    if (!QFile::exists(definitions)) {
        GTEST_SKIP() << "no locale definitions installed";
    }
    for (const char* name : {"de_DE", "en_US"}) {
        // localedef compiles each locale from its definition into the temporary folder; it exits
        // with 1 when it only issued warnings and still wrote the locale, so 1 is accepted too.
        const int exitCode = QProcess::execute(QStringLiteral("localedef"),
                                               {QStringLiteral("-i"), QString::fromLatin1(name), QStringLiteral("-f"),
                                                QStringLiteral("UTF-8"), locales.filePath(QString::fromLatin1(name))});
        ASSERT_LE(exitCode, 1) << "localedef " << name;
    }
    const QByteArray savedPath = qgetenv("LOCPATH");
    const QByteArray savedAll = qgetenv("LC_ALL");
    // LOCPATH makes the C library look for locales in the temporary folder, and LC_ALL then picks
    // one per case; the C locale has no prefix and gives 0.
    qputenv("LOCPATH", QFile::encodeName(locales.path()));

    const std::pair<const char*, qint32> cases[] = {{"de_DE", 49}, {"en_US", 1}, {"C", 0}};
    for (const auto& [name, code] : cases) {
        qputenv("LC_ALL", name);
        EXPECT_EQ(bsHelper::LocaleCountryCode(), code) << name;
    }
    qputenv("LOCPATH", savedPath);
    qputenv("LC_ALL", savedAll);
}

TEST_F(SettingsTest, WriteSettingsReportsAValueTheStoreRefused)
{
    clsSettings settings;
    settings.setInterface(13);
    // The store refuses only the Interface value; WriteSettings reports false yet still writes the
    // rest, as the AddKey default of 18 shows.
    SqliteStore::RefuseWrites(QStringLiteral("Interface"));
    EXPECT_FALSE(settings.WriteSettings());
    // Writes are allowed again before the checks, so a failing check does not leave the store
    // refusing for later tests.
    SqliteStore::AllowWrites();
    EXPECT_EQ(stored(MainKey, QStringLiteral("Interface")), QStringLiteral("<absent>"));
    EXPECT_EQ(stored(MainKey, QStringLiteral("AddKey")), QStringLiteral("18")) << "the other values are written";
}
