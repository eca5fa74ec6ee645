/*
 * Tests that bsMain::SetUpDataFolder puts the Pelmora data folder inside the user's documents
 * folder and sets DataPath and the three log-file globals beneath it. The documents folder reaches
 * it in one of two ways: through a user-dirs.dirs file under XDG_CONFIG_HOME, which writeUserDirs
 * writes, or through the Personal value stored under ShellFolders with
 * varnok::reg_SaveSettingString. The fixture starts each test with a fresh registry folder from
 * testenv and deletes the user-dirs file afterwards. That way a stored value or a written file
 * from one test cannot steer the next.
 */
#include "core/services/DataFolder.h"
#include "core/services/globals.h"
#include "core/services/varnokbinding.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The key under which tests store the documents folder as the value named Personal. Each use
// relies on SetUp having cleared the registry folder first.
const QString ShellFolders = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");

// Writes a single XDG_DOCUMENTS_DIR line and replaces any earlier file. The value goes in as
// given, so a "$HOME/" prefix is left for the code under test to expand.
void writeUserDirs(const QString& documents)
{
    QFile dirs(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/user-dirs.dirs"));
    // ASSERT_TRUE inside a void helper returns only from this helper, not from the calling test,
    // so the caller carries on after a failure here.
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
    // A name outside Latin-1, written as UTF-8 into the file and compared as a path, so both
    // encodings are exercised.
    const QString russian = QStringLiteral("\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u044b");
    // As xdg-user-dirs writes it, or with a trailing slash as a user may.
    for (const auto& [name, written] :
         {std::pair{QStringLiteral("Dokumente"), QStringLiteral("Dokumente")}, std::pair{russian, russian},
          std::pair{russian, QString(russian + QLatin1Char('/'))}}) {
        writeUserDirs(QStringLiteral("$HOME/") + written);
        ASSERT_TRUE(bsMain::SetUpDataFolder()) << written.toStdString();
        // The expected path is built from name, not from written, so the trailing-slash case must
        // still give a single slash before Pelmora.
        const QString expected = testenv::homeDir() + QLatin1Char('/') + name + QStringLiteral("/Pelmora/");
        EXPECT_EQ(DataPath, expected);
        // The folder must actually be created, not only computed.
        EXPECT_TRUE(QDir(expected).exists());
        EXPECT_EQ(AppLogFile, expected + QStringLiteral("APPLOG.TXT"));
        EXPECT_EQ(TraceFile, expected + QStringLiteral("TRACE.TXT"));
        EXPECT_EQ(SmsLogFile, expected + QStringLiteral("SMSLOG.TXT"));
    }
}

TEST_F(DataFolder, AStoredFolderThatDoesNotExistIsRefused)
{
    const QString missing = testenv::homeDir() + QStringLiteral("/no-such-folder");
    // An absolute path that was never created; refusing it must not create it as a side effect.
    varnok::reg_SaveSettingString(ShellFolders, QStringLiteral("Personal"), missing);
    EXPECT_FALSE(bsMain::SetUpDataFolder());
    EXPECT_FALSE(QDir(missing).exists());
}

TEST_F(DataFolder, IsTheUsersAloneAndAFolderAlreadyThereIsAsGood)
{
    const QString documents = testenv::homeDir() + QStringLiteral("/private-docs");
    ASSERT_TRUE(QDir().mkpath(documents));
    // Removes any Pelmora folder left by an earlier run so the first call really creates it.
    QDir(documents + QStringLiteral("/Pelmora")).removeRecursively();
    varnok::reg_SaveSettingString(ShellFolders, QStringLiteral("Personal"), documents);
    // With umask 022 a plain mkdir would give 0755, so getting 0700 shows the code narrows the
    // mode itself.
    const mode_t previousMask = ::umask(022);
    ASSERT_TRUE(bsMain::SetUpDataFolder());
    ::umask(previousMask);
    struct stat info
    {};
    ASSERT_EQ(::stat(QFile::encodeName(DataPath).constData(), &info), 0);
    // Only the permission bits are compared: owner read, write and search, nothing for group or
    // others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // Another start made it a moment ago.
    EXPECT_TRUE(bsMain::SetUpDataFolder());
}

TEST_F(DataFolder, WithoutADocumentsFolderNoneIsMadeAnywhere)
{
    // An empty stored value and a relative path both count as having no usable documents folder.
    for (const QString& stored : {QString(), QStringLiteral("relative/docs")}) {
        varnok::reg_SaveSettingString(ShellFolders, QStringLiteral("Personal"), stored);
        EXPECT_FALSE(bsMain::SetUpDataFolder()) << stored.toStdString();
    }
    // The two places a misused empty or relative value would have produced: /Pelmora at the root,
    // and relative in the working folder.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/Pelmora")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("relative")));
}
