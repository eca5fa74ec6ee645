// What the registry store does on the Linux desktop: Run values become autostart entries, and the "Personal"
// shell folder is the XDG documents folder.

#include "RegistryTestSupport.h"
#include "support/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

using regtest::load;
using regtest::store;

namespace {

// Values directly under this key with a text type are mirrored into autostart entries. The name is
// matched case-insensitively.
const std::string RunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const std::string ShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

QString configHome()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME");
}

// The name given is the entry's file name, which may differ from the value name; see the case with
// a slash.
QString autostartFile(const QString& name)
{
    return configHome() + QStringLiteral("/autostart/") + name + QStringLiteral(".desktop");
}

class RegistryDesktopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testenv::freshRegistryDir();
        // TearDown also runs before each test, so entries and user-dirs files left by a crashed
        // run cannot mislead the first checks.
        TearDown();
    }
    void TearDown() override
    {
        QDir(configHome() + QStringLiteral("/autostart")).removeRecursively();
        QFile::remove(configHome() + QStringLiteral("/user-dirs.dirs"));
    }
};

} // namespace

TEST_F(RegistryDesktopTest, RunValuesBecomeAutostartEntries)
{
    struct Case
    {
        const char* name;
        std::string data;
        const char* file;
        const char* expected;
    };
    // Traces of the cases: the trailing NUL is dropped from Exec. A path with a space is quoted.
    // Inside quotes, $, \, " and ` are each preceded by a backslash, and every backslash is then
    // doubled for the file's string escaping; this is how "\\c" in the value becomes four
    // backslashes. A "%" is doubled. Windows-1252 names become UTF-8, and "/" turns into "_" only
    // in the file name. An empty command gives Hidden=true.
    const Case cases[] = {
        {"Pelmora", std::string("/usr/bin/pelmora\0", 17), "Pelmora",
         "[Desktop Entry]\nType=Application\nName=Pelmora\nExec=/usr/bin/pelmora\n"},
        {"Spaces", "/opt/My Apps/pelmora", "Spaces",
         "[Desktop Entry]\nType=Application\nName=Spaces\nExec=\"/opt/My Apps/pelmora\"\n"},
        {"Reserved", "/opt/a$b\\c\"d`e", "Reserved",
         "[Desktop Entry]\nType=Application\nName=Reserved\nExec=\"/opt/a\\\\$b\\\\\\\\c\\\\\"d\\\\`e\"\n"},
        {"Percent", "/opt/100%/p", "Percent", "[Desktop Entry]\nType=Application\nName=Percent\nExec=/opt/100%%/p\n"},
        {"K\xe4se/Br\x80t", "/opt/k\xe4se", "K\xc3\xa4se_Br\xe2\x82\xact",
         "[Desktop Entry]\nType=Application\nName=K\xc3\xa4se/Br\xe2\x82\xact\nExec=/opt/k\xc3\xa4se\n"},
        {"Off", std::string("\0", 1), "Off", "[Desktop Entry]\nType=Application\nName=Off\nExec=\nHidden=true\n"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(store(HKEY_CURRENT_USER, RunKey, c.name, REG_SZ, c.data), ERROR_SUCCESS) << c.name;
        EXPECT_EQ(testenv::readFile(autostartFile(QString::fromUtf8(c.file))), QByteArray(c.expected)) << c.name;
    }
    // The validation runs only when the tool exists, and it comes after the content checks, so
    // those checks always run.
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty()) {
        GTEST_SKIP() << "desktop-file-validate is missing: run scripts/setup.sh";
    }
    for (const QString& file : QDir(configHome() + QStringLiteral("/autostart")).entryList(QDir::Files)) {
        QProcess check;
        check.start(validator, {configHome() + QStringLiteral("/autostart/") + file});
        ASSERT_TRUE(check.waitForFinished());
        EXPECT_EQ(check.exitCode(), 0) << file.toStdString() << check.readAllStandardOutput().toStdString();
    }
}

TEST_F(RegistryDesktopTest, TheEntryStartsAProgramWhosePathNeedsQuoting)
{
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty()) {
        GTEST_SKIP() << "gio is missing: run scripts/setup.sh";
    }
    // The folder name holds quotes, a "$HOME" and a space. The script writes its own $0 into the
    // marker, so the marker's text shows the exact path that was started.
    const QString folder = testenv::homeDir() + QStringLiteral("/my 'apps' $HOME");
    const QString program = folder + QStringLiteral("/start me");
    const QString marker = testenv::homeDir() + QStringLiteral("/started");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho \"$0\" > \"$HOME/started\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::remove(marker);

    // The trailing NUL is dropped from the Exec line; the program path needs quoting at three
    // levels.
    ASSERT_EQ(store(HKEY_CURRENT_USER, RunKey, "Started", REG_SZ, program.toStdString() + '\0'), ERROR_SUCCESS);
    QProcess launch;
    launch.start(gio, {QStringLiteral("launch"), autostartFile(QStringLiteral("Started"))});
    ASSERT_TRUE(launch.waitForFinished());
    ASSERT_EQ(launch.exitCode(), 0) << launch.readAllStandardError().toStdString();
    // The launched program runs on its own; wait for its mark.
    const QDeadlineTimer deadline(10000);
    while (!QFile::exists(marker) && !deadline.hasExpired()) {
        QThread::msleep(20);
    }
    EXPECT_EQ(testenv::readFile(marker), program.toUtf8() + '\n');
}

TEST_F(RegistryDesktopTest, OnlyTextValuesOfTheUsersRunKeyAreMirrored)
{
    // None of these four stores may mirror anything: one is under another key, one is under a
    // subkey of Run, one is a DWORD, and one is the unnamed value. Hidden files are listed too.
    ASSERT_EQ(store(HKEY_CURRENT_USER, "Software\\Other", "NotRun", REG_SZ, "/bin/true"), ERROR_SUCCESS);
    ASSERT_EQ(store(HKEY_CURRENT_USER, RunKey + "\\Deeper", "Deeper", REG_SZ, "/bin/true"), ERROR_SUCCESS);
    ASSERT_EQ(store(HKEY_CURRENT_USER, RunKey, "Number", REG_DWORD, std::string(4, '\0')), ERROR_SUCCESS);
    ASSERT_EQ(store(HKEY_CURRENT_USER, RunKey, "", REG_SZ, "/bin/true"), ERROR_SUCCESS);
    EXPECT_TRUE(QDir(configHome() + QStringLiteral("/autostart")).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // A mixed-case path and the REG_EXPAND_SZ type are still mirrored.
    ASSERT_EQ(store(HKEY_CURRENT_USER, "software\\microsoft\\WINDOWS\\currentversion\\run", "Mixed", REG_EXPAND_SZ,
                    "/bin/true"),
              ERROR_SUCCESS);
    EXPECT_TRUE(QFile::exists(autostartFile(QStringLiteral("Mixed"))));
}

TEST_F(RegistryDesktopTest, ARunValueWhoseEntryCannotBeWrittenIsNotStored)
{
    ASSERT_EQ(store(HKEY_CURRENT_USER, RunKey, "Pelmora", REG_SZ, "/old/pelmora"), ERROR_SUCCESS);
    const QString folder = configHome() + QStringLiteral("/autostart");
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // A plain file at the autostart path makes it impossible to write the entry.
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // The failed entry fails the whole store with ERROR_WRITE_FAULT, and the old value stays in
    // the store.
    EXPECT_EQ(store(HKEY_CURRENT_USER, RunKey, "Pelmora", REG_SZ, "/new/pelmora"), ERROR_WRITE_FAULT);
    EXPECT_EQ(load(HKEY_CURRENT_USER, RunKey, "Pelmora").data, "/old/pelmora");
    // TearDown removes only a directory, so the blocking file is removed here.
    QFile::remove(folder);
}

TEST_F(RegistryDesktopTest, PersonalIsTheXdgDocumentsFolderUntilAValueIsStored)
{
    const std::string home = testenv::homeDir().toStdString();
    const std::string absolute = "  XDG_DOCUMENTS_DIR=\"" + home + "/abs docs\"\n";
    struct Case
    {
        const char* what;
        const char* userDirs;
        std::string expected;
    };
    // Traces of the cases: with no file the folder is $HOME/Documents. $HOME is expanded. Leading
    // spaces before an absolute path are allowed. Escaped quotes are unescaped and the last
    // matching line wins. UTF-8 is turned into the code page, so "ü" becomes FC, "€" becomes 80
    // and the snowman becomes "?". A relative path is ignored.
    const Case cases[] = {
        {"no user-dirs.dirs", nullptr, home + "/Documents"},
        {"under $HOME", "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
         home + "/Dokumente"},
        {"absolute path", absolute.c_str(), home + "/abs docs"},
        {"escaped quote, last line wins", "XDG_DOCUMENTS_DIR=\"/first\"\nXDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"\n",
         home + "/My \"Docs\""},
        {"UTF-8 becomes the code page",
         "XDG_DOCUMENTS_DIR=\"$HOME/B\xc3\xbc"
         "cher \xe2\x82\xac \xe2\x98\x83\"\n",
         home + "/B\xfc"
                "cher \x80 ?"},
        {"relative path is not valid there", "XDG_DOCUMENTS_DIR=\"docs\"\n", home + "/Documents"},
    };
    for (const Case& c : cases) {
        QFile dirs(configHome() + QStringLiteral("/user-dirs.dirs"));
        if (c.userDirs != nullptr) {
            ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
            dirs.write(c.userDirs);
            dirs.close();
        } else {
            dirs.remove();
        }
        // The lowercase name "personal" is also answered. Each answer is REG_SZ with a trailing
        // NUL.
        const regtest::Value value = load(HKEY_CURRENT_USER, ShellFolders, "personal");
        EXPECT_EQ(value.result, ERROR_SUCCESS) << c.what;
        EXPECT_EQ(value.type, REG_SZ) << c.what;
        EXPECT_EQ(value.data, c.expected + '\0') << c.what;
    }
    // Only Personal is answered, and only in the current-user hive.
    EXPECT_EQ(load(HKEY_CURRENT_USER, ShellFolders, "Desktop").result, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(load(HKEY_LOCAL_MACHINE, ShellFolders, "Personal").result, ERROR_FILE_NOT_FOUND);

    // A fresh account without a documents folder gets one, so the program can make its data folder in it.
    QFile::remove(configHome() + QStringLiteral("/user-dirs.dirs"));
    const QString documents = QString::fromStdString(home + "/Documents");
    QDir(documents).removeRecursively();
    // Loading Personal creates a missing Documents folder as a side effect.
    EXPECT_EQ(load(HKEY_CURRENT_USER, ShellFolders, "Personal").result, ERROR_SUCCESS);
    EXPECT_TRUE(QDir(documents).exists());

    // Once Personal is stored, the stored bytes are returned in place of the XDG folder.
    ASSERT_EQ(store(HKEY_CURRENT_USER, ShellFolders, "Personal", REG_SZ, std::string("/stored\0", 8)), ERROR_SUCCESS);
    EXPECT_EQ(load(HKEY_CURRENT_USER, ShellFolders, "Personal").data, std::string("/stored\0", 8));
}
