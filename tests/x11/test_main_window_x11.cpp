// The main window, its notification icon and the send dialog as real windows on an X server, with a real
// notification area (trayer) where the case needs one. Screenshots of both windows in both languages land in
// build/screenshots.

#include "gui/windows/clsSystray.h"
#include "gui/windows/clsTextTemplates.h"
#include "support/ProgramFixture.h"
#include "support/Screenshot.h"
#include "support/StandInBrowser.h"
#include "support/X11Desktop.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <tuple>

namespace {

using x11desktop::Patience;

QString windowId(const QWidget* widget)
{
    return QString::number(widget->winId());
}

// Moves the real pointer onto the middle of a widget, coming from elsewhere as a hand would, and clicks.
void click(const QWidget* widget)
{
    x11desktop::xdotool({QStringLiteral("mousemove"), QStringLiteral("640"), QStringLiteral("1000")});
    QTest::qWait(100);
    x11desktop::xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), windowId(widget->window()),
                         QString::number(widget->mapTo(widget->window(), QPoint()).x() + widget->width() / 2),
                         QString::number(widget->mapTo(widget->window(), QPoint()).y() + widget->height() / 2),
                         QStringLiteral("click"), QStringLiteral("1")});
}

// The widget that shows the notification icon inside the tray host, once it is on screen there.
QWidget* trayIconWidget()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qstrcmp(widget->metaObject()->className(), "QSystemTrayIconSys") == 0 && widget->isVisible() &&
            widget->windowHandle() && widget->windowHandle()->isExposed()) {
            return widget;
        }
    }
    return nullptr;
}

class MainWindowX11Test : public ProgramFixture
{
protected:
    void TearDown() override
    {
        ProgramFixture::TearDown();
        stopTrayHost();
    }

    void startTrayHost()
    {
        mTrayHost.start(QStringLiteral("trayer"),
                        {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                         QStringLiteral("left"), QStringLiteral("--widthtype"), QStringLiteral("pixel"),
                         QStringLiteral("--width"), QStringLiteral("120"), QStringLiteral("--SetDockType"),
                         QStringLiteral("false")});
        ASSERT_TRUE(mTrayHost.waitForStarted(Patience));
        ASSERT_TRUE(QTest::qWaitFor([] { return clsSystray::IsAvailable(); }, Patience));
    }

    void stopTrayHost()
    {
        if (mTrayHost.state() != QProcess::NotRunning) {
            mTrayHost.terminate();
            mTrayHost.waitForFinished(Patience);
        }
        EXPECT_TRUE(QTest::qWaitFor([] { return !clsSystray::IsAvailable(); }, Patience));
    }

    static bool mainWindowOnScreen() { return !x11desktop::visibleWindowsNamed(QStringLiteral("Pelmora")).isEmpty(); }

    // Checks that every text of the window fits its control and every control its parent, then keeps a picture.
    static void expectNothingClipped(QWidget* window, const QString& screenshot)
    {
        EXPECT_EQ(testenv::ClippedControls(window).join(QStringLiteral("; ")).toStdString(), "")
            << screenshot.toStdString();
        EXPECT_TRUE(testenv::SaveScreenshot(window, screenshot));
    }

    QProcess mTrayHost;
};

} // namespace

TEST_F(MainWindowX11Test, WithoutATrayHostTheHiddenStartMinimisesAndTheWindowStaysReachable)
{
    ASSERT_FALSE(clsSystray::IsAvailable());
    store(QStringLiteral("GotoSystray"), QStringLiteral("1"));
    frmMain* window = start();
    EXPECT_TRUE(QTest::qWaitFor([] { return mainWindowOnScreen(); }, Patience));
    EXPECT_TRUE(window->isMinimized());
    EXPECT_EQ(window->TrayIcon(), nullptr);
    EXPECT_TRUE(trayIconWidget() == nullptr);

    window->BringToFront();
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowX11Test, TheTrayIconHidesAndRestoresTheWindowAndASendGoesOutFromIt)
{
    startTrayHost();
    FakeServer server;
    useFakeGateway(server);
    store(QStringLiteral("GotoSystray"), QStringLiteral("1"));
    QPointer<frmMain> window = start();

    // Only the icon shows.
    ASSERT_TRUE(QTest::qWaitFor([] { return trayIconWidget() != nullptr; }, Patience));
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->IsShown());
    EXPECT_FALSE(mainWindowOnScreen());
    QWidget* icon = trayIconWidget();
    EXPECT_EQ(icon->toolTip(), QStringLiteral("Pelmora"));

    // The left button brings the window back and removes the icon.
    click(icon);
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window->isVisible() && window->IsShown(); }, Patience));
    EXPECT_TRUE(QTest::qWaitFor([] { return mainWindowOnScreen(); }, Patience));
    EXPECT_EQ(window->TrayIcon(), nullptr);

    // Minimising hides it behind the icon again, and the icon brings it back again.
    const auto minimiseAndRestore = [&window] {
        window->showMinimized();
        EXPECT_TRUE(
            QTest::qWaitFor([&window] { return !window->isVisible() && trayIconWidget() != nullptr; }, Patience));
        EXPECT_FALSE(window->IsShown());
        // Under Xvfb the tray host lets the first click on an icon docked again at the same place go by.
        EXPECT_TRUE(QTest::qWaitFor(
            [&window] {
                click(trayIconWidget());
                return QTest::qWaitFor([&window] { return window->isVisible(); }, 300);
            },
            Patience));
    };
    minimiseAndRestore();

    // "Send SMS manually" opens the send dialog; what is typed there reaches the gateway and the SMS log.
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window->isActiveWindow(); }, Patience));
    click(window->findChild<QPushButton*>(QStringLiteral("cmdSendSMS")));
    ASSERT_TRUE(QTest::qWaitFor([] { return openSendDialog() != nullptr; }, Patience));
    QPointer<frmSMSSender> dialog = openSendDialog();
    ASSERT_TRUE(QTest::qWaitFor([&dialog] { return dialog->txRecipient()->hasFocus(); }, Patience));
    x11desktop::xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"),
                         QStringLiteral("079 123 45 67\tHello from the tray")});
    // The gateway is slow: meanwhile the window goes to the tray and comes back.
    server.setAnswerDelay(std::chrono::milliseconds(2500));
    bool busySeen = false;
    QTimer::singleShot(300, dialog, [&] {
        busySeen = dialog->IsBusy();
        minimiseAndRestore();
    });
    x11desktop::xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog; }, Patience));
    EXPECT_TRUE(busySeen);
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_TRUE(smsLog().contains(QStringLiteral("\t0041791234567\tHello from the tray\tTrue\t")));
    ASSERT_EQ(mBoxes.size(), 1);
    EXPECT_EQ(mBoxes[0].icon, bsHelper::BoxIcon::Information);
}

TEST_F(MainWindowX11Test, TheTrayMenuSendsShowsAndQuitsInTheCurrentLanguage)
{
    startTrayHost();
    store(QStringLiteral("GotoSystray"), QStringLiteral("1"));
    const auto openMenu = [] {
        x11desktop::xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), windowId(trayIconWidget()),
                             QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("click"), QStringLiteral("3")});
        QMenu* menu = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&menu] {
                menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                return menu != nullptr && menu->isVisible();
            },
            Patience));
        return menu;
    };
    const auto choose = [](QMenu* menu, int index) {
        const QPoint centre = menu->mapToGlobal(menu->actionGeometry(menu->actions().at(index)).center());
        x11desktop::xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()),
                             QStringLiteral("click"), QStringLiteral("1")});
    };
    struct Case
    {
        QString language;
        QStringList entries;
    };
    const Case cases[] = {
        {QStringLiteral("2"),
         {QStringLiteral("Send SMS\u2026"), QStringLiteral("Show Pelmora"), QString(), QStringLiteral("Quit")}},
        {QStringLiteral("1"),
         {QStringLiteral("SMS senden\u2026"), QStringLiteral("Pelmora anzeigen"), QString(),
          QStringLiteral("Beenden")}},
    };
    for (const Case& test : cases) {
        store(QStringLiteral("Language"), test.language);
        QPointer<frmMain> window = start();
        ASSERT_TRUE(QTest::qWaitFor([] { return trayIconWidget() != nullptr; }, Patience));

        QMenu* menu = openMenu();
        ASSERT_NE(menu, nullptr);
        QStringList entries;
        for (const QAction* action : menu->actions()) {
            entries.append(action->text());
        }
        EXPECT_EQ(entries, test.entries);
        EXPECT_TRUE(testenv::SaveScreenshot(
            menu, QStringLiteral("tray-menu-%1.png")
                      .arg(test.language == u'1' ? QStringLiteral("de") : QStringLiteral("en"))));

        // Send: the send dialog opens while the window stays behind the icon.
        choose(menu, 0);
        ASSERT_TRUE(QTest::qWaitFor([] { return openSendDialog() != nullptr; }, Patience));
        EXPECT_FALSE(window->isVisible());
        openSendDialog()->close();

        // Show: the window comes back.
        choose(openMenu(), 1);
        ASSERT_TRUE(QTest::qWaitFor([&window] { return window->isVisible() && window->IsShown(); }, Patience));

        // Quit: the program ends without asking.
        window->showMinimized();
        ASSERT_TRUE(QTest::qWaitFor([] { return trayIconWidget() != nullptr; }, Patience));
        mBoxes.clear();
        QTest::qWait(300);
        choose(openMenu(), 3);
        EXPECT_TRUE(QTest::qWaitFor([&window] { return !window || !window->isVisible(); }, Patience));
        EXPECT_TRUE(mBoxes.isEmpty());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(MainWindowX11Test, BothWindowsShowEveryTextWholeInBothLanguages)
{
    const QString templates[] = {
        QStringLiteral("Running late, be there in 15 minutes"),
        QStringLiteral("Bitte ruf mich zurück, sobald du diese Nachricht gelesen hast, es geht um das Treffen am "
                       "Donnerstag im großen Besprechungsraum"),
        QStringLiteral("OK"),
    };
    for (int number = 1; number <= 3; ++number) {
        varnok::reg_SaveSettingString(clsTextTemplates::Key(), QString::number(number * 3), templates[number - 1]);
    }
    for (const auto& [language, suffix] :
         {std::pair{QStringLiteral("2"), QStringLiteral("en")}, std::pair{QStringLiteral("1"), QStringLiteral("de")}}) {
        store(QStringLiteral("Language"), language);
        // No country code: the send dialog's recipient shows its longest line, the one asking for it.
        store(QStringLiteral("CountryCode"), QStringLiteral("000"));
        frmMain* window = start();
        ASSERT_TRUE(QTest::qWaitFor([window] { return window->windowHandle()->isExposed(); }, Patience));
        expectNothingClipped(window, QStringLiteral("main-window-%1.png").arg(suffix));

        frmSMSSender* dialog = frmSMSSender::Load();
        dialog->txRecipient()->setText(QStringLiteral("0170 1234567"));
        dialog->ShowDialog();
        ASSERT_TRUE(QTest::qWaitFor([dialog] { return dialog->windowHandle()->isExposed(); }, Patience));
        EXPECT_EQ(dialog->findChildren<QPushButton*>().count(), 2 + 1 + 3);
        expectNothingClipped(dialog, QStringLiteral("send-dialog-%1.png").arg(suffix));
        dialog->close();
        window->close();
        QApplication::processEvents();
    }
}

TEST_F(MainWindowX11Test, F1OpensTheHelpPageOfTheCurrentLanguageInTheDefaultBrowser)
{
    // The desktop's own way: Qt hands the page to xdg-open, which starts the browser made the default for HTML.
    const StandInBrowser browser;
    ASSERT_TRUE(browser.isRegistered());
    // This test program stands where the program runs from the build folder, with the pages beside it.
    const QString help = QCoreApplication::applicationDirPath() + QStringLiteral("/help/");
    const std::pair<QString, QString> cases[] = {{QStringLiteral("2"), help + QStringLiteral("en/index.html")},
                                                 {QStringLiteral("1"), help + QStringLiteral("de/index.html")}};
    QStringList expected;
    for (const auto& [language, page] : cases) {
        store(QStringLiteral("Language"), language);
        frmMain* window = start();
        ASSERT_TRUE(QTest::qWaitFor([window] { return window->isActiveWindow(); }, Patience));
        click(window->findChild<QLineEdit*>(QStringLiteral("txCountryCode")));
        ASSERT_TRUE(QTest::qWaitFor(
            [window] { return window->findChild<QLineEdit*>(QStringLiteral("txCountryCode"))->hasFocus(); }, Patience));
        x11desktop::xdotool({QStringLiteral("key"), QStringLiteral("F1")});
        expected.append(page);
        EXPECT_EQ(browser.opened(expected.size(), Patience).join(u'\n').toStdString(),
                  expected.join(u'\n').toStdString());
        EXPECT_TRUE(mBoxes.isEmpty()) << qPrintable(boxTexts().join(u'\n'));
        window->close();
        QApplication::processEvents();
    }
    // One key, one page: nothing more arrives.
    EXPECT_EQ(browser.opened(expected.size() + 1, 1000).join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

// Run on an X server in a Wayland session (XWayland), the click reaches the X11 applications only: the activation
// frame says so in the window's language, whole, and names the shortcut way.
TEST_F(MainWindowX11Test, InAWaylandSessionTheMainWindowSaysTheClickReachesX11ApplicationsOnly)
{
    qputenv("XDG_SESSION_TYPE", "wayland");
    const auto restore = qScopeGuard([] { qunsetenv("XDG_SESSION_TYPE"); });
    for (const auto& [language, suffix, opening] :
         {std::tuple{QStringLiteral("2"), QStringLiteral("en"),
                     QStringLiteral("On Wayland the click reaches only X11")},
          std::tuple{QStringLiteral("1"), QStringLiteral("de"),
                     QStringLiteral("Unter Wayland erreicht der Klick nur X11-Programme")}}) {
        store(QStringLiteral("Language"), language);
        frmMain* window = start();
        ASSERT_TRUE(QTest::qWaitFor([window] { return window->windowHandle()->isExposed(); }, Patience));
        auto* notice = window->findChild<QLabel*>(QStringLiteral("lblSessionNotice"));
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->text().startsWith(opening)) << notice->text().toStdString();
        expectNothingClipped(window, QStringLiteral("main-window-wayland-%1.png").arg(suffix));
        window->close();
        QApplication::processEvents();
    }
}
