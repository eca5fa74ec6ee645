/*
 * Tests the start-up helpers as pure functions wherever possible: path separators, folder checks,
 * the development-folder test, the restart switch, the request read from the arguments, the
 * restart command and the help page path. Restart itself runs through a starter injected with
 * SetProcessStarter, so these tests launch no program. RestartTest points the global AppLogFile
 * into its temporary folder, builds the global Settings, and sets both the starter and Settings
 * back in TearDown. The desktop entry test reads the entry from the source tree, checks its action
 * with ArgumentRequest, and validates it when desktop-file-validate is installed.
 */
#include "core/platform/ProgramFile.h"
#include "core/services/StartupHelpers.h"
#include "core/services/bsLanguage.h"
#include "core/services/bsLogFile.h"
#include "core/services/clsSettings.h"
#include "core/services/globals.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

TEST(StartupHelpers, AddBackslashAppendsTheSeparatorOnce)
{
    const struct
    {
        const char* path;
        const char* expected;
    } cases[] = {{"", "/"},
                 {"/home/ann/Documents", "/home/ann/Documents/"},
                 {"/home/ann/", "/home/ann/"},
                 {"/", "/"},
                 {"relative", "relative/"}};
    for (const auto& c : cases) {
        // The separator added is '/', not a backslash, and only when the path does not already end
        // with one; an empty path gives "/".
        EXPECT_EQ(bsHelper::AddBackslash(QString::fromUtf8(c.path)), QString::fromUtf8(c.expected)) << c.path;
    }
}

TEST(StartupHelpers, FolderExistsOnlyForFolders)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A trailing separator still names the folder; a file, a missing path and an empty string are
    // not folders.
    EXPECT_TRUE(bsHelper::FolderExists(dir.path()));
    EXPECT_TRUE(bsHelper::FolderExists(dir.path() + QLatin1Char('/')));
    EXPECT_FALSE(bsHelper::FolderExists(file.fileName()));
    EXPECT_FALSE(bsHelper::FolderExists(dir.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(bsHelper::FolderExists(QString()));
}

TEST(StartupHelpers, DevelopmentEnvironmentIsAFolderBeginningWithVB)
{
    const struct
    {
        const char* path;
        bool dev;
    } cases[] = {{"/usr/bin/pelmora", false}, {"/home/ann/VB6/pelmora", true}, {"/home/ann/vbprojects/pelmora", true},
                 {"/opt/Vb/pelmora", true},   {"/opt/my-vb/pelmora", false},   {"/opt/pelmora/VBpelmora", true}};
    // A path counts when one of its components begins with "vb" in any case, the last one
    // included; "my-vb" does not, as the letters are not at its start.
    for (const auto& c : cases) {
        EXPECT_EQ(bsHelper::IsDevEnvironmentPath(QString::fromUtf8(c.path)), c.dev) << c.path;
    }
    EXPECT_FALSE(bsHelper::InDevEnvironment()) << qPrintable(programfile::path());
}

TEST(StartupHelpers, RestartSwitchIsFoundAnywhereInAnyCase)
{
    const struct
    {
        QStringList arguments;
        bool restart;
    } cases[] = {
        {{}, false},
        {{QStringLiteral("/RESTART")}, true},
        {{QStringLiteral("/restart")}, true},
        {{QStringLiteral("--send"), QStringLiteral("/ReStArT"), QStringLiteral("x")}, true},
        {{QStringLiteral("/RESTARTED")}, true},
        {{QStringLiteral("RESTART")}, false},
        {{QStringLiteral("/"), QStringLiteral("RESTART")}, false},
    };
    // The switch must begin an argument with its slash, in any case and at any position; extra
    // letters after it, as in "/RESTARTED", still count.
    for (const auto& c : cases) {
        EXPECT_EQ(bsHelper::HasRestartSwitch(c.arguments), c.restart) << qPrintable(c.arguments.join(u' '));
    }
}

// A desktop or a browser passes a link as any argument; the desktop entry's action passes --selection. A restarted
// program, which carries its first start's arguments, asks for nothing a second time.
TEST(StartupHelpers, TheArgumentsAskForALinkTheSelectionOrTheWindow)
{
    using Kind = ActivationRequest::Kind;
    const struct
    {
        QStringList arguments;
        Kind kind;
        QString link;
    } cases[] = {
        {{}, Kind::Show, {}},
        {{QStringLiteral("-x")}, Kind::Show, {}},
        {{QStringLiteral("tel:+41791234567")}, Kind::OpenLink, QStringLiteral("tel:+41791234567")},
        {{QStringLiteral("-x"), QStringLiteral("SMS:1"), QStringLiteral("tel:2")},
         Kind::OpenLink,
         QStringLiteral("SMS:1")},
        {{QStringLiteral("--selection")}, Kind::Selection, {}},
        {{QStringLiteral("--selection"), QStringLiteral("sms:1")}, Kind::OpenLink, QStringLiteral("sms:1")},
        {{QStringLiteral("--Selection")}, Kind::Show, {}},
        {{QStringLiteral("--selection=1")}, Kind::Show, {}},
        {{QStringLiteral("--selection"), QStringLiteral("/RESTART")}, Kind::Show, {}},
        {{QStringLiteral("tel:1"), QStringLiteral("/restart")}, Kind::Show, {}},
    };
    // The first link wins, "SMS:1" before "tel:2"; a link outweighs --selection; --selection
    // counts only exactly so, in lower case and without a value; anything else asks for the
    // window.
    for (const auto& c : cases) {
        const ActivationRequest request = bsHelper::ArgumentRequest(c.arguments);
        EXPECT_EQ(request.kind, c.kind) << qPrintable(c.arguments.join(u' '));
        EXPECT_EQ(request.link, c.link) << qPrintable(c.arguments.join(u' '));
    }
}

// The installed desktop entry is valid, and its action, which users bind to a keyboard shortcut, asks the program for
// the selection.
TEST(StartupHelpers, TheDesktopEntrysActionAsksForTheSelection)
{
    const QString entry = QStringLiteral(PELMORA_SOURCE_DIR "/../desktop/org.pelmora.Pelmora.desktop");
    const QStringList lines = QString::fromUtf8(testenv::readFile(entry)).split(u'\n');
    ASSERT_TRUE(lines.contains(QStringLiteral("Actions=send-selection;")));
    const qsizetype action = lines.indexOf(QStringLiteral("[Desktop Action send-selection]"));
    ASSERT_GE(action, 0);
    // find_if then takes the first Exec line after the action header, so this group's Exec line
    // must be the first one to follow it.
    const QStringList group = lines.mid(action + 1);
    EXPECT_TRUE(group.contains(QStringLiteral("Name=Send to the selected number")));
    const auto exec = std::find_if(group.begin(), group.end(),
                                   [](const QString& line) { return line.startsWith(QStringLiteral("Exec=")); });
    ASSERT_NE(exec, group.end());
    // mid(5) drops "Exec=", and the rest splits at spaces into the program name and the arguments
    // that ArgumentRequest will see.
    const QStringList command = exec->mid(5).split(u' ');
    EXPECT_EQ(command.constFirst(), QStringLiteral("pelmora"));
    EXPECT_EQ(bsHelper::ArgumentRequest(command.mid(1)).kind, ActivationRequest::Kind::Selection);

    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // The content checks above run even where the validator is missing; only the validation itself
    // is skipped.
    if (validator.isEmpty()) {
        GTEST_SKIP() << "desktop-file-validate is missing: run scripts/setup.sh";
    }
    QProcess check;
    check.start(validator, {entry});
    ASSERT_TRUE(check.waitForFinished());
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
}

TEST(StartupHelpers, RestartCommandAddsTheSwitchWhenAbsent)
{
    const struct
    {
        QStringList arguments;
        QStringList passed;
    } cases[] = {
        {{}, {QStringLiteral("/RESTART")}},
        {{QStringLiteral("-x"), QStringLiteral("a b")},
         {QStringLiteral("-x"), QStringLiteral("a b"), QStringLiteral("/RESTART")}},
        {{QStringLiteral("-x ")}, {QStringLiteral("-x "), QStringLiteral("/RESTART")}},
        {{QStringLiteral("-x"), QStringLiteral("/restart")}, {QStringLiteral("-x"), QStringLiteral("/restart")}},
    };
    // Folder and name are joined with '/'; arguments keep their spaces and order, and "/RESTART"
    // is appended only when no argument already holds the switch in any case.
    for (const auto& c : cases) {
        const bsHelper::RestartCommand command =
            bsHelper::MakeRestartCommand(QStringLiteral("/opt/p"), QStringLiteral("pelmora"), c.arguments);
        EXPECT_EQ(command.program, QStringLiteral("/opt/p/pelmora"));
        EXPECT_EQ(command.arguments, c.passed);
    }
}

class RestartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testenv::freshRegistryDir();
        ASSERT_TRUE(mFolder.isValid());
        // Restart logs its failures to the file named by this global, placed in the test's own
        // temporary folder.
        AppLogFile = mFolder.filePath(QStringLiteral("APPLOG.TXT"));
        // The global Settings object is built on a fresh store and released in TearDown, so no
        // test leaves it to the next.
        Settings = std::make_unique<clsSettings>();
    }
    void TearDown() override
    {
        // An empty starter is set back, so the fake starters of these tests do not outlive them.
        bsHelper::SetProcessStarter({});
        Settings.reset();
    }

    QByteArray appLog() const { return testenv::readFile(AppLogFile); }

    QTemporaryDir mFolder;
};

TEST_F(RestartTest, StartsThisProgramWithTheSwitch)
{
    QList<bsHelper::RestartCommand> started;
    // The fake starter records each command and reports success, so nothing is launched.
    bsHelper::SetProcessStarter([&started](const bsHelper::RestartCommand& command) {
        started.append(command);
        return true;
    });
    bsHelper::Restart();
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].program, programfile::path());
    EXPECT_TRUE(started[0].arguments.endsWith(QStringLiteral("/RESTART")));
    EXPECT_TRUE(appLog().isEmpty());
}

TEST_F(RestartTest, AFailedStartIsLoggedAndNothingElseHappens)
{
    bsHelper::SetProcessStarter([](const bsHelper::RestartCommand&) { return false; });
    EXPECT_NO_THROW(bsHelper::Restart());
    const QByteArray log = appLog();
    // The failure is logged in one line with a source, a number and a description, ending in CR
    // LF.
    EXPECT_TRUE(log.contains("*bsHelper:Restart No=53 Src=bsHelper Desc=File not found: ")) << log.constData();
    EXPECT_TRUE(log.endsWith("\r\n"));
}

TEST_F(RestartTest, AFailureThatCannotEvenBeLoggedIsSwallowed)
{
    // A log path in a folder that does not exist, so the logging of the failure fails as well.
    AppLogFile = mFolder.filePath(QStringLiteral("missing/APPLOG.TXT"));
    bsHelper::SetProcessStarter([](const bsHelper::RestartCommand&) { return false; });
    EXPECT_NO_THROW(bsHelper::Restart());
}

TEST(StartupHelpers, HelpPageFollowsTheLanguageBesideTheProgramOrInstalled)
{
    // An installation keeps the program in usr/lib/pelmora and the pages in usr/share/pelmora/help; the build folder
    // keeps them in "help" beside the program.
    struct Case
    {
        const char* layout;
        bool besideProgram;
        bool installed;
        qint32 language;
        const char* page;
    };
    // Pages beside the program win over installed ones; German gives "de", English and no choice
    // give "en"; with neither folder present the installed path is still returned.
    const Case cases[] = {
        {"installed, German", false, true, bsLanguage::German, "usr/share/pelmora/help/de/index.html"},
        {"installed, English", false, true, bsLanguage::English, "usr/share/pelmora/help/en/index.html"},
        {"installed, no language chosen", false, true, 0, "usr/share/pelmora/help/en/index.html"},
        {"beside the program, German", true, true, bsLanguage::German, "usr/lib/pelmora/help/de/index.html"},
        {"beside the program, English", true, false, bsLanguage::English, "usr/lib/pelmora/help/en/index.html"},
        // Nothing to open: ShowHelp then shows nothing.
        {"no pages at all", false, false, bsLanguage::German, "usr/share/pelmora/help/de/index.html"},
    };
    for (const Case& c : cases) {
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        // The program sits in usr/lib/pelmora; the installed pages are two levels up, in
        // usr/share/pelmora/help.
        const QString program = root.filePath(QStringLiteral("usr/lib/pelmora"));
        ASSERT_TRUE(QDir().mkpath(program));
        if (c.besideProgram) {
            ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("/help")));
        }
        if (c.installed) {
            ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("usr/share/pelmora/help"))));
        }
        CurrentLanguage = c.language;
        const QString expected = root.filePath(QString::fromLatin1(c.page));
        EXPECT_EQ(bsHelper::HelpFileIn(program), expected) << c.layout;
        EXPECT_EQ(bsHelper::HelpFileIn(program + QLatin1Char('/')), expected) << c.layout;
    }

    // This test program runs from the build folder, which holds the pages beside it.
    const QString besideThisProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/help/");
    CurrentLanguage = bsLanguage::German;
    EXPECT_EQ(bsHelper::HelpFilePath(), besideThisProgram + QStringLiteral("de/index.html"));
    CurrentLanguage = bsLanguage::English;
    EXPECT_EQ(bsHelper::HelpFilePath(), besideThisProgram + QStringLiteral("en/index.html"));
    // Back to 0, since the global is shared by every test in this program.
    CurrentLanguage = 0;
}
