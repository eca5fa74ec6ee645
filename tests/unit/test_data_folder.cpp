#include "app/DataFolder.h"
#include "app/globals.h"
#include "app/varnokbinding.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString ShellFolders = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");

void writeUserDirs(const QString& documents)
{
    QFile dirs(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"" + documents.toUtf8() + "\"\n");
}

class DataFolder : public ::testing::Test
{
protected:
    void SetUp() override { testenv::freshRegistryDir(); }
    void TearDown() override
    {
        QFile::remove(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/user-dirs.dirs"));
    }
};

} // namespace

TEST_F(DataFolder, LivesInTheUsersDocumentsFolderWhateverItsName)
{
    for (const QString& name :
         {QStringLiteral("Dokumente"), QStringLiteral("\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u044b")}) {
        writeUserDirs(QStringLiteral("$HOME/") + name);
        ASSERT_TRUE(bsMain::SetUpDataFolder()) << name.toStdString();
        const QString expected = testenv::homeDir() + QLatin1Char('/') + name + QStringLiteral("/Pelmora/");
        EXPECT_EQ(DataPath, expected);
        EXPECT_TRUE(QDir(expected).exists());
        EXPECT_EQ(AppLogFile, expected + QStringLiteral("APPLOG.TXT"));
        EXPECT_EQ(TraceFile, expected + QStringLiteral("TRACE.TXT"));
        EXPECT_EQ(SmsLogFile, expected + QStringLiteral("SMSLOG.TXT"));
    }
}

TEST_F(DataFolder, AStoredFolderThatDoesNotExistIsRefused)
{
    const QString missing = testenv::homeDir() + QStringLiteral("/no-such-folder");
    varnok::reg_SaveSettingString(ShellFolders, QStringLiteral("Personal"), missing);
    EXPECT_FALSE(bsMain::SetUpDataFolder());
    EXPECT_FALSE(QDir(missing).exists());
}
