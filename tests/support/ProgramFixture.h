/*
 * Gives each test a fresh settings store and a temporary documents folder registered as the
 * user's, then runs the program's own start-up in this process and finds its windows among the
 * application's top-level widgets. A replacement message-box handler, installed in SetUp and put
 * back in TearDown, records each box's text and icon, runs mOnBox while the box is open and
 * answers yes/no boxes with mAnswer. Helpers write and read values under the program's main key,
 * point the gateway settings at a FakeServer and read the logs the program writes under the
 * documents folder. TearDown closes what is still open and resets process-wide globals before the
 * next test.
 */
#pragma once
// Runs the windowed program's start-up inside the test process against a fresh store and documents folder, with
// every message box recorded and answered by the test.

#include "core/services/MessageBox.h"
#include "core/services/clsSettings.h"
#include "core/services/globals.h"
#include "core/services/varnokbinding.h"
#include "gui/capture/MouseHook.h"
#include "gui/windows/bsMain.h"
#include "gui/windows/frmMain.h"
#include "gui/windows/frmSMSSender.h"
#include "support/FakeServer.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QSpontaneKeyEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

// Closes the window as its close box does; true when the close went through.
inline bool closeByUser(QWidget* window)
{
    // A close event starts out accepted; only the window's own close handling can turn it down by
    // ignoring it.
    QCloseEvent event;
    QSpontaneKeyEvent::setSpontaneous(&event);
    // notify, unlike sendEvent, keeps the event marked as coming from the window system.
    qApp->notify(window, &event);
    // False when the window's close handling ignored the event and so stayed open.
    return event.isAccepted();
}

class ProgramFixture : public ::testing::Test
{
public:
    struct Box
    {
        QString text;
        bsHelper::BoxIcon icon;
    };

protected:
    void SetUp() override
    {
        testenv::freshRegistryDir();
        ASSERT_TRUE(mDocuments.isValid());
        // Registers mDocuments as the user's documents folder; smsLog and appLog read the
        // program's Pelmora folder inside it.
        varnok::reg_SaveSettingString(
            QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
            QStringLiteral("Personal"), mDocuments.path());
        store(QStringLiteral("Language"), QStringLiteral("2"));
        // The old handler is kept so TearDown can put it back.
        mPreviousHandler = bsHelper::SetMessageBoxHandler(
            [this](const QString& text, bsHelper::BoxIcon icon, bsHelper::BoxButtons buttons) {
                mBoxes.append({text, icon});
                if (mOnBox) {
                    mOnBox(text);
                }
                // Only yes/no boxes get the test's chosen answer; every other kind is answered
                // with Ok.
                return buttons == bsHelper::BoxButtons::YesNo ? mAnswer : bsHelper::BoxAnswer::Ok;
            });
    }

    void TearDown() override
    {
        // Only a visible send dialog is found; it is closed before the main window.
        if (QPointer<frmSMSSender> dialog = openSendDialog()) {
            dialog->close();
        }
        if (frmMain* window = mainWindow()) {
            window->close();
        }
        QApplication::processEvents();
        // processEvents alone does not run deferred deletions, so this removes windows deleted
        // later before the next test searches the top-level widgets.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        bsHelper::SetMessageBoxHandler(mPreviousHandler);
        // These globals live for the whole test process, so what one test's run left in them is
        // reset to zero and false here.
        CurrentLanguage = 0;
        HookActive = false;
        HookButtonMessage = 0;
        HookAddKey = 0;
    }

    static frmMain* mainWindow()
    {
        // The first main window among the top-level widgets, or null when there is none.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<frmMain*>(widget)) {
                return window;
            }
        }
        return nullptr;
    }

    static frmSMSSender* openSendDialog()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<frmSMSSender*>(widget); dialog && dialog->isVisible()) {
                return dialog;
            }
        }
        return nullptr;
    }

    // Starts the program; the main window it loaded.
    frmMain* start()
    {
        // Main runs the start-up in this process; the test expects -1 from it and then looks for
        // the window it created.
        EXPECT_EQ(bsMain::Main(), -1);
        return mainWindow();
    }

    static void store(const QString& name, const QString& value)
    {
        varnok::reg_SaveSettingString(clsSettings::MainKey(), name, value);
    }

    static QString stored(const QString& name)
    {
        // The marker tells a missing value apart from an empty one.
        return varnok::reg_GetSettingString(clsSettings::MainKey(), name, QStringLiteral("<absent>"));
    }

    // The CLICKATELL gateway at the fake server, SMS log on, Swiss numbers.
    void useFakeGateway(FakeServer& server)
    {
        // A failed start ends only this helper; the test that called it runs on.
        ASSERT_TRUE(server.start());
        // Every request gets this plain-text answer, and the connection is closed after it.
        server.setAnswer("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nID: 77");
        server.setCloseAfterAnswer(true);
        // The gateway's own values live in a subkey of the program's main key.
        const QString gateway = clsSettings::MainKey() + QStringLiteral("\\CLICKATELL");
        store(QStringLiteral("Interface"), QStringLiteral("13"));
        store(QStringLiteral("LogSMS"), QStringLiteral("1"));
        store(QStringLiteral("CountryCode"), QStringLiteral("0041"));
        varnok::reg_SaveSettingString(gateway, QStringLiteral("URL"),
                                      QStringLiteral("http://") + server.address() + QStringLiteral("/http/sendmsg"));
        varnok::reg_SaveSettingString(gateway, QStringLiteral("Account"), QStringLiteral("shop"));
        varnok::reg_SaveSettingString(gateway, QStringLiteral("Login"), QStringLiteral("s3cret-pass"));
        varnok::reg_SaveSettingString(gateway, QStringLiteral("API"), QStringLiteral("9876543"));
    }

    QString smsLog() const
    {
        // Empty while the program has written no log, since readFile gives nothing for a file it
        // cannot open.
        return QString::fromUtf8(testenv::readFile(mDocuments.filePath(QStringLiteral("Pelmora/SMSLOG.TXT"))));
    }

    QString appLog() const
    {
        return QString::fromUtf8(testenv::readFile(mDocuments.filePath(QStringLiteral("Pelmora/APPLOG.TXT"))));
    }

    QStringList boxTexts() const
    {
        QStringList texts;
        for (const Box& box : mBoxes) {
            texts.append(box.text);
        }
        return texts;
    }

    QTemporaryDir mDocuments;
    QList<Box> mBoxes;
    // Yes unless a test sets it; only yes/no boxes use it.
    bsHelper::BoxAnswer mAnswer = bsHelper::BoxAnswer::Yes;
    // Runs while a box is open, as the user could act then.
    std::function<void(const QString& text)> mOnBox;
    bsHelper::MessageBoxHandler mPreviousHandler;
};
