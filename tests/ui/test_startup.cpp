/*
 * Runs the program's start-up, bsMain::Main, inside this process, against a fresh settings store
 * and a temporary folder that the shell-folder key names as the documents folder. Message boxes
 * never appear: SetUp installs a handler that records each box's text and icon and answers
 * yes-or-no boxes with mAnswer. Main returns -1 when the main window is up and 1 when the start
 * ends early, and the tests then check the window, the instance lock, the log file and the stored
 * settings. TearDown closes any main window that is left and restores the box handler, the process
 * starter and the language, so the next start begins clean.
 */
#include "core/platform/InstanceLock.h"
#include "core/services/MessageBox.h"
#include "core/services/StartupHelpers.h"
#include "core/services/bsLanguage.h"
#include "core/services/clsSettings.h"
#include "core/services/globals.h"
#include "core/services/varnokbinding.h"
#include "gui/windows/bsMain.h"
#include "gui/windows/frSwitchLanguage.h"
#include "gui/windows/frmMain.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// Key that store() writes the program's own settings under, such as Log and Language.
const QString MainKey = QStringLiteral("Software\\KORVAL\\Pelmora");
// SetUp points this key's Personal value at the temporary folder, and the data path is derived
// from it.
const QString ShellFoldersKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");

// Returns the first top-level frmMain, or nullptr when the start ended without a window.
frmMain* mainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<frmMain*>(widget)) {
            return window;
        }
    }
    return nullptr;
}

// Runs the program's start-up in this process, against a fresh store and documents folder.
class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testenv::freshRegistryDir();
        ASSERT_TRUE(mDocuments.isValid());
        varnok::reg_SaveSettingString(ShellFoldersKey, QStringLiteral("Personal"), mDocuments.path());
        // The previous handler is kept so that TearDown can put it back.
        mPreviousHandler = bsHelper::SetMessageBoxHandler(
            [this](const QString& text, bsHelper::BoxIcon icon, bsHelper::BoxButtons buttons) {
                mBoxes.append(text);
                mIcons.append(icon);
                // Only yes-or-no boxes use mAnswer (Yes unless a test changes it); every other box
                // is answered with Ok.
                return buttons == bsHelper::BoxButtons::YesNo ? mAnswer : bsHelper::BoxAnswer::Ok;
            });
    }

    void TearDown() override
    {
        // Closing the window releases the settings and the instance lock, so the next test's start
        // is not taken for a second instance.
        if (frmMain* window = mainWindow()) {
            window->close();
        }
        QApplication::processEvents();
        bsHelper::SetMessageBoxHandler(mPreviousHandler);
        bsHelper::SetProcessStarter({});
        CurrentLanguage = 0;
    }

    void store(const QString& name, const QString& value) { varnok::reg_SaveSettingString(MainKey, name, value); }

    QByteArray appLog() const { return testenv::readFile(mDocuments.filePath(QStringLiteral("Pelmora/APPLOG.TXT"))); }

    QTemporaryDir mDocuments;
    QStringList mBoxes;
    QList<bsHelper::BoxIcon> mIcons;
    bsHelper::BoxAnswer mAnswer = bsHelper::BoxAnswer::Yes;
    bsHelper::MessageBoxHandler mPreviousHandler;
};

} // namespace

TEST_F(StartupTest, StartLoadsTheWindowAndCloseReleasesEverything)
{
    store(QStringLiteral("Log"), QStringLiteral("1"));
    // -1 means the start left the main window open.
    EXPECT_EQ(bsMain::Main(), -1);

    QPointer<frmMain> window = mainWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Pelmora"));
    EXPECT_TRUE(window->isVisible());
    // The data path is the documents folder plus the program's own folder, with a trailing slash.
    EXPECT_EQ(DataPath, mDocuments.path() + QStringLiteral("/Pelmora/"));
    EXPECT_EQ(SmsLogFile, DataPath + QStringLiteral("SMSLOG.TXT"));
    ASSERT_TRUE(InstanceMutex);
    EXPECT_TRUE(InstanceMutex->isHeld());

    // A close from code asks nothing.
    window->close();
    QApplication::processEvents();
    EXPECT_TRUE(mBoxes.isEmpty());
    EXPECT_FALSE(Settings);
    EXPECT_FALSE(InstanceMutex);
    const QList<QByteArray> lines = appLog().split('\n');
    // Four lines each ending in "\r\n" split on '\n' into five parts, the last of them empty.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].endsWith("*Start:Pelmora\r"));
    // Offscreen there is no X11 session to capture clicks in.
    EXPECT_TRUE(lines[1].endsWith("*Click-to-send is off: not an X11 session (display platform \"offscreen\")\r"));
    EXPECT_TRUE(lines[2].endsWith("*Stop Pelmora\r"));
    EXPECT_TRUE(lines[3].endsWith("*END*\r"));
}

TEST_F(StartupTest, WithLoggingOffOnlyTheErrorLineIsWritten)
{
    EXPECT_EQ(bsMain::Main(), -1);
    // A starter that fails makes Restart fail and log an error line.
    bsHelper::SetProcessStarter([](const bsHelper::RestartCommand&) { return false; });
    bsHelper::Restart();
    mainWindow()->close();
    QApplication::processEvents();

    const QByteArray log = appLog();
    EXPECT_FALSE(log.contains("Start:"));
    EXPECT_FALSE(log.contains("Stop "));
    EXPECT_FALSE(log.contains("*END*"));
    // The error line, and the line saying why there is no click-to-send offscreen: both are written whatever the
    // switch says.
    EXPECT_EQ(log.count('\n'), 2);
    EXPECT_TRUE(log.contains("*Click-to-send is off: "));
    EXPECT_TRUE(log.contains("*bsHelper:Restart No=53 Src=bsHelper Desc="));
}

TEST_F(StartupTest, ADocumentsFolderThatIsNotThereEndsTheStartWithMessage0)
{
    // Points the documents folder at a path that does not exist.
    varnok::reg_SaveSettingString(ShellFoldersKey, QStringLiteral("Personal"),
                                  mDocuments.filePath(QStringLiteral("nowhere")));
    for (const auto& [language, text] :
         {std::pair{QStringLiteral("2"), QStringLiteral("Cannot write to 'My Documents'")},
          std::pair{QStringLiteral("1"), QStringLiteral("Kein (Schreib-)Zugriff auf 'Eigene-Dateien'!")}}) {
        store(QStringLiteral("Language"), language);
        mBoxes.clear();
        mIcons.clear();
        EXPECT_EQ(bsMain::Main(), 1);
        EXPECT_EQ(mBoxes, QStringList{text});
        EXPECT_EQ(mIcons, QList{bsHelper::BoxIcon::Error});
        EXPECT_EQ(mainWindow(), nullptr);
        // The lock is dropped by hand because the failed start leaves no window whose close would
        // release it.
        InstanceMutex.reset();
    }
    // The start does not create the missing folder.
    EXPECT_FALSE(QDir(mDocuments.filePath(QStringLiteral("nowhere"))).exists());
}

TEST_F(StartupTest, TheUserIsAskedBeforeTheProgramEnds)
{
    store(QStringLiteral("Log"), QStringLiteral("1"));
    EXPECT_EQ(bsMain::Main(), -1);
    QPointer<frmMain> window = mainWindow();

    mAnswer = bsHelper::BoxAnswer::No;
    // With the answer No, the close is refused and the settings stay loaded.
    EXPECT_FALSE(closeByUser(window));
    EXPECT_EQ(mBoxes, QStringList{QStringLiteral("Do you want to quit this programme?")});
    EXPECT_EQ(mIcons, QList{bsHelper::BoxIcon::Question});
    EXPECT_TRUE(Settings);
    EXPECT_FALSE(appLog().contains("Stop "));

    mAnswer = bsHelper::BoxAnswer::Yes;
    EXPECT_TRUE(closeByUser(window));
    EXPECT_FALSE(Settings);
    EXPECT_TRUE(appLog().contains("Stop Pelmora\r\n"));
    EXPECT_TRUE(appLog().endsWith("*END*\r\n"));
}

TEST_F(StartupTest, ASecondStartBringsTheWindowBackFromMinimisedOrHidden)
{
    EXPECT_EQ(bsMain::Main(), -1);
    frmMain* window = mainWindow();

    window->showMinimized();
    // A minimised window is restored, not just raised.
    window->BringToFront();
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());

    window->hide();
    // The window is shown again asynchronously, hence the wait.
    bsMain::ActivatePrevInstance(AppTitle);
    EXPECT_TRUE(QTest::qWaitFor([window] { return window->isVisible(); }, 5000));
}

TEST_F(StartupTest, ASecondInstanceIsRecognisedByTheLock)
{
    InstanceLock first(bsMain::InternalName);
    // Another lock on the same name makes the start see a previous instance, and this process
    // takes no lock of its own.
    ASSERT_EQ(first.tryAcquire(), InstanceLock::Result::Acquired);
    EXPECT_TRUE(bsMain::IsPrevInstance());
    EXPECT_FALSE(InstanceMutex);
}

TEST_F(StartupTest, WithNoLanguageStoredTheStartAsksForOne)
{
    store(QStringLiteral("Language"), QStringLiteral("0"));
    bool asked = false;
    // A zero-delay timer runs inside the modal language dialog's event loop, which Main starts.
    QTimer::singleShot(0, [&asked] {
        auto* dialog = qobject_cast<frSwitchLanguage*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        asked = true;
        dialog->opt(bsLanguage::German)->click();
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(bsMain::Main(), -1);
    EXPECT_TRUE(asked);
    EXPECT_EQ(CurrentLanguage, bsLanguage::German);
    // German is stored as "1", matching the values used in the documents-folder test.
    EXPECT_EQ(varnok::reg_GetSettingString(MainKey, QStringLiteral("Language"), QString()), QStringLiteral("1"));
}

TEST_F(StartupTest, TheEndOfTheSessionWhileTheLanguageIsAskedClosesTheDialogThenTheProgram)
{
    store(QStringLiteral("Log"), QStringLiteral("1"));
    store(QStringLiteral("Language"), QStringLiteral("0"));
    QPointer<frSwitchLanguage> asked;
    QTimer::singleShot(0, [&asked] {
        asked = qobject_cast<frSwitchLanguage*>(QApplication::activeModalWidget());
        // SIGTERM arrives while the language dialog is still open.
        std::raise(SIGTERM);
    });
    EXPECT_EQ(bsMain::Main(), -1);
    EXPECT_TRUE(asked.isNull() || !asked->isVisible());

    // The program then shuts down, closing the window, freeing the settings and writing the stop
    // lines.
    EXPECT_TRUE(QTest::qWaitFor([] { return mainWindow() == nullptr; }, 5000));
    EXPECT_FALSE(Settings);
    EXPECT_TRUE(appLog().contains("*Stop Pelmora\r\n")) << appLog().constData();
    EXPECT_TRUE(appLog().endsWith("*END*\r\n")) << appLog().constData();
}

TEST_F(StartupTest, ASettingsStoreThatCannotBeReadEndsTheStartWithItsPath)
{
    // A store damaged before the start: not the one this process set up and keeps open.
    testenv::freshRegistryDir();
    // The store file is overwritten with 8192 'x' bytes so that it cannot be read as a database.
    const QString store = qEnvironmentVariable("VARNOK_REGISTRY_DIR") + QStringLiteral("/HKEY_CURRENT_USER.sqlite");
    QFile file(store);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(8192, 'x'));
    file.close();

    EXPECT_EQ(bsMain::Main(), 1);
    ASSERT_EQ(mBoxes.size(), 1);
    EXPECT_TRUE(mBoxes[0].contains(store)) << mBoxes[0].toStdString();
    EXPECT_EQ(mIcons, QList{bsHelper::BoxIcon::Error});
    EXPECT_EQ(mainWindow(), nullptr);
    // The failed start leaves the damaged file exactly as it was.
    EXPECT_EQ(testenv::readFile(store), QByteArray(8192, 'x'));
    InstanceMutex.reset();
}

TEST_F(StartupTest, LogsThatCannotBeWrittenShowOneBoxAtMost)
{
    store(QStringLiteral("Log"), QStringLiteral("1"));
    // A folder takes the log file's name, so every log write fails.
    ASSERT_TRUE(QDir().mkpath(mDocuments.filePath(QStringLiteral("Pelmora/APPLOG.TXT"))));
    EXPECT_EQ(bsMain::Main(), -1);
    mainWindow()->close();
    QTest::qWait(50);

    // Repeated failed log writes still raise only one box.
    ASSERT_EQ(mBoxes.size(), 1) << mBoxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(mBoxes[0].contains(QStringLiteral("APPLOG.TXT")));
    EXPECT_EQ(mIcons, QList{bsHelper::BoxIcon::Error});
}
