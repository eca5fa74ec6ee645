// The main window driven through its real widgets, offscreen.

#include "core/gateways/iSMSGateWay.h"
#include "core/services/bsLanguage.h"
#include "gui/windows/clsSystray.h"
#include "gui/windows/frSwitchLanguage.h"
#include "support/ProgramFixture.h"
#include "support/RenderedText.h"
#include "support/SqliteStore.h"
#include "support/TestDriver.h"
#include "support/UrlCatcher.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace {

// Looks a child up by object name and records a non-fatal failure naming it when it is absent.
// EXPECT is used because gtest's ASSERT macros only work in functions returning void, so a missing
// control reaches the caller as a null pointer.
template <typename Widget> Widget* control(QWidget* window, const char* name)
{
    auto* found = window->findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Adds nothing to ProgramFixture. The tests use its start, store, stored, Gateway, mBoxes and
// appLog.
class MainWindowTest : public ProgramFixture
{};

} // namespace

// On a fresh store the window must show its defaults, and loading them must write no value back.
TEST_F(MainWindowTest, AFirstStartShowsTheDefaultsAndStoresNothing)
{
    frmMain* window = start();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // Integer division gives 457 by 291 pixels.
    EXPECT_EQ(window->size(), QSize(6855 / 15, 4365 / 15));

    QStringList mouseCaptions;
    // Starting at -1 lets the first option pass at any y of 0 or more. Each following option must
    // lie strictly lower, so the three are stacked top to bottom in index order.
    int lastTop = -1;
    for (const char* name : {"optMouse(0)", "optMouse(1)", "optMouse(2)"}) {
        auto* option = control<QRadioButton>(window, name);
        mouseCaptions.append(option->text());
        EXPECT_GT(option->y(), lastTop);
        lastTop = option->y();
    }
    EXPECT_EQ(mouseCaptions, (QStringList{QStringLiteral("Left"), QStringLiteral("Middle"), QStringLiteral("Right")}));
    EXPECT_TRUE(control<QRadioButton>(window, "optMouse(2)")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(window, "optKey(0)")->isChecked());
    for (const char* name : {"chk(0)", "chk(1)", "chk(2)", "chk(3)"}) {
        EXPECT_FALSE(control<QCheckBox>(window, name)->isChecked()) << name;
    }
    EXPECT_EQ(control<QLabel>(window, "lblVersion")->text(), QStringLiteral("V1.0.0"));
    EXPECT_EQ(control<QLabel>(window, "lblGateway")->text(), Gateway->HomePage());
    // These are the hook values of the default options: 517 for the checked optMouse(2) and 18 for
    // optKey(0), the same pair the options table below gives for those two.
    EXPECT_EQ(HookButtonMessage, 517);
    EXPECT_EQ(HookAddKey, 18);
    EXPECT_TRUE(HookActive);
    // Loading the controls stored nothing.
    for (const char* name : {"MouseButton", "AddKey", "Log", "CountryCode"}) {
        // For a value never written, stored reports the text <absent>.
        EXPECT_EQ(stored(QString::fromLatin1(name)), QStringLiteral("<absent>")) << name;
    }
}

TEST_F(MainWindowTest, TextsComeFromTheCatalogueInTheCurrentLanguage)
{
    // Language 1 is German, as the language-switch tests confirm. It is stored before start so the
    // window loads with it.
    store(QStringLiteral("Language"), QStringLiteral("1"));
    frmMain* window = start();
    EXPECT_EQ(control<QCheckBox>(window, "chk(0)")->text(), QStringLiteral("Automatisch starten"));
    EXPECT_EQ(control<QCheckBox>(window, "chk(0)")->toolTip(),
              QStringLiteral("Soll das Programm automatisch gestarten werden?"));
    EXPECT_EQ(control<QCheckBox>(window, "chk(2)")->text(), QStringLiteral("Als Symbol anzeigen"));
    EXPECT_EQ(control<QCheckBox>(window, "chk(3)")->text(), QStringLiteral("SMS Versand protokollieren"));
    EXPECT_EQ(control<QGroupBox>(window, "frControlKey")->title(), QStringLiteral("[Schalttaste]"));
    EXPECT_EQ(control<QRadioButton>(window, "optKey(2)")->text(), QStringLiteral("Umschalt"));
    EXPECT_EQ(control<QPushButton>(window, "cmdSendSMS")->text(), QStringLiteral("Manueller SMS Versand"));
    // The language button's caption is the same in both languages.
    EXPECT_EQ(control<QPushButton>(window, "cmdLanguage")->text(), QStringLiteral("EN - DE"));
    EXPECT_EQ(control<QLabel>(window, "lblCountryCode")->text(), QStringLiteral("Landesvorwahl"));
}

TEST_F(MainWindowTest, EachOptionIsStoredAtOnceWithAllOthers)
{
    // A country code stored beforehand lets each row check that saving one option rewrites the
    // others as well.
    store(QStringLiteral("CountryCode"), QStringLiteral("0049"));
    frmMain* window = start();

    struct Case
    {
        const char* control;
        const char* value;
        QString stored;
        qint32 buttonMessage;
        qint32 addKey;
    };
    // optMouse(2) and optKey(0) are checked by default, so each group's rows start with another
    // option and every click changes the selection. The last row of each group returns to the
    // default. Mouse options 0, 1 and 2 store 1, 4 and 2, with hook values 514, 520 and 517. Key
    // options 0, 1 and 2 store 18, 17 and 16, and the hook takes these over unchanged.
    const Case cases[] = {
        {"optMouse(1)", "MouseButton", QStringLiteral("4"), 520, 18},
        {"optMouse(0)", "MouseButton", QStringLiteral("1"), 514, 18},
        {"optMouse(2)", "MouseButton", QStringLiteral("2"), 517, 18},
        {"optKey(1)", "AddKey", QStringLiteral("17"), 517, 17},
        {"optKey(2)", "AddKey", QStringLiteral("16"), 517, 16},
        {"optKey(0)", "AddKey", QStringLiteral("18"), 517, 18},
        {"chk(0)", "AutoStart", QStringLiteral("1"), 517, 18},
        {"chk(1)", "Log", QStringLiteral("1"), 517, 18},
        {"chk(2)", "GotoSystray", QStringLiteral("1"), 517, 18},
        {"chk(3)", "LogSMS", QStringLiteral("1"), 517, 18},
    };
    for (const Case& test : cases) {
        auto* button = control<QAbstractButton>(window, test.control);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        EXPECT_EQ(stored(QString::fromLatin1(test.value)), test.stored) << test.control;
        EXPECT_EQ(HookButtonMessage, test.buttonMessage) << test.control;
        EXPECT_EQ(HookAddKey, test.addKey) << test.control;
        // Every change stores every option, the country code included.
        EXPECT_EQ(stored(QStringLiteral("CountryCode")), QStringLiteral("0049")) << test.control;
    }
    // A second click clears chk(1), and the cleared box is stored as 0.
    QTest::mouseClick(control<QCheckBox>(window, "chk(1)"), Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_EQ(stored(QStringLiteral("Log")), QStringLiteral("0"));
}

TEST_F(MainWindowTest, AStoredMouseButtonOf3SelectsNoneUntilTheNextChange)
{
    // 3 is none of the values the three mouse options store (1, 4, 2), so no option is checked and
    // the hook gets 0.
    store(QStringLiteral("MouseButton"), QStringLiteral("3"));
    frmMain* window = start();
    for (const char* name : {"optMouse(0)", "optMouse(1)", "optMouse(2)"}) {
        EXPECT_FALSE(control<QRadioButton>(window, name)->isChecked()) << name;
    }
    EXPECT_EQ(HookButtonMessage, 0);

    // Any option change saves every option. With no mouse option checked, the save writes 2 and
    // the hook returns to 517.
    QTest::mouseClick(control<QCheckBox>(window, "chk(0)"), Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_EQ(stored(QStringLiteral("MouseButton")), QStringLiteral("2"));
    EXPECT_EQ(HookButtonMessage, 517);
}

TEST_F(MainWindowTest, TheCountryCodeMustBeginWith00)
{
    frmMain* window = start();
    // The window is activated so that focusWidget, compared below, refers to this window's focused
    // control.
    QApplication::setActiveWindow(window);
    auto* field = control<QLineEdit>(window, "txCountryCode");
    EXPECT_EQ(field->maxLength(), 6);

    struct Case
    {
        QString typed;
        bool accepted;
    };
    // Only the leading 00 is checked: 00ab passes although it holds letters, while 49 is refused.
    for (const Case& test :
         {Case{QStringLiteral("49"), false}, Case{QStringLiteral("0049"), true}, Case{QStringLiteral("00ab"), true}}) {
        // Cleared for each row, so the size checks count only the boxes this row raised.
        mBoxes.clear();
        field->setFocus();
        field->setText(test.typed);
        // Enter moves on to the next control, as Tab does, and that runs the check.
        QTest::keyClick(field, Qt::Key_Return);
        if (test.accepted) {
            EXPECT_TRUE(mBoxes.isEmpty()) << test.typed.toStdString();
            EXPECT_NE(QApplication::focusWidget(), field);
            // Accepted codes are stored at once, so 0049 and then 00ab each overwrite the stored
            // value.
            EXPECT_EQ(stored(QStringLiteral("CountryCode")), test.typed);
        } else {
            ASSERT_EQ(mBoxes.size(), 1);
            EXPECT_EQ(mBoxes[0].text, QStringLiteral("Enter the countrycode\r\ne.g. 001=USA, 0044=UK"));
            EXPECT_EQ(mBoxes[0].icon, bsHelper::BoxIcon::Error);
            // A refused code keeps the focus in the field and is not stored.
            EXPECT_EQ(QApplication::focusWidget(), field);
            EXPECT_EQ(stored(QStringLiteral("CountryCode")), QStringLiteral("<absent>"));
            // A click on an option while the code is refused keeps the code out of the settings.
            field->setFocus();
            // The click saves all options while the field still holds 49. The stored code then
            // equals the settings' value, not the refused text.
            QTest::mouseClick(control<QCheckBox>(window, "chk(1)"), Qt::LeftButton, {}, QPoint(6, 10));
            EXPECT_EQ(stored(QStringLiteral("CountryCode")), Settings->CountryCode());
            EXPECT_NE(Settings->CountryCode(), test.typed);
        }
    }
}

TEST_F(MainWindowTest, TheProviderLabelOpensItsWebSite)
{
    UrlCatcher catcher;
    // Sends http URLs opened through QDesktopServices to the catcher's open slot instead of to a
    // browser.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
    frmMain* window = start();
    auto* label = control<QLabel>(window, "lblGateway");
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
    // A right click must open nothing. Only the left click counts, so exactly one URL is caught.
    QTest::mouseClick(label, Qt::RightButton);
    QTest::mouseClick(label, Qt::LeftButton);
    // The handler is unregistered before the assertions, so an ASSERT that returns early cannot
    // leave it pointing at the local catcher.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0], QUrl(QStringLiteral("http://") + Gateway->HomePage()));
}

TEST_F(MainWindowTest, TheProviderLabelShowsItsHomePageAsWritten)
{
    frmMain* window = start();
    // The home page holds link, heading and entity markup, and the label must show these
    // characters literally.
    const QString homePage = QStringLiteral("<a href=\"http://x/\"><h1>sms.example</h1></a>&lt;b&gt;");
    Gateway = std::make_unique<TestDriver>(TestDriver::Profile{.name = QStringLiteral("TEST"), .homePage = homePage});
    // Closing the language dialog sets the texts afresh.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<frSwitchLanguage*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->reject();
    });
    // mouseClick returns only after the modal dialog closes. The zero-delay timer queued above
    // runs inside the dialog's event loop and rejects it.
    QTest::mouseClick(control<QPushButton>(window, "cmdLanguage"), Qt::LeftButton);

    auto* label = control<QLabel>(window, "lblGateway");
    EXPECT_EQ(label->text(), homePage);
    // Both the text property and what is rendered must equal the raw string, so the markup must
    // not be interpreted.
    EXPECT_EQ(renderedText(label), homePage);
}

TEST_F(MainWindowTest, WithoutANotificationAreaHidingMinimisesTheWindowInstead)
{
    // The test depends on the offscreen platform offering no notification area.
    ASSERT_FALSE(clsSystray::IsAvailable());
    store(QStringLiteral("GotoSystray"), QStringLiteral("1"));
    frmMain* window = start();
    EXPECT_TRUE(window->isVisible());
    // With GotoSystray set and no notification area, the window is minimised rather than hidden,
    // and no tray icon exists.
    EXPECT_TRUE(window->isMinimized());
    EXPECT_EQ(window->TrayIcon(), nullptr);

    // Minimising by hand leaves it reachable as well.
    window->Activate();
    // Activate first brings the window back, so showMinimized is a real change. processEvents lets
    // that change run before the checks.
    window->showMinimized();
    QApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->TrayIcon(), nullptr);
}

TEST_F(MainWindowTest, QtsOwnTextsAndTheAboutBoxFollowTheLanguage)
{
    struct Case
    {
        QString language;
        QString yes;
        QString copy;
        QString about;
    };
    // Language 1 is German and 2 is English. The rows expect Qt's own translated texts as well as
    // the program's, per language.
    const Case cases[] = {
        {QStringLiteral("1"), QStringLiteral("&Ja"), QStringLiteral("&Kopieren"),
         QStringLiteral("Pelmora V1.0.0 versendet SMS \u00fcber Web-SMS-Gateways.")},
        {QStringLiteral("2"), QStringLiteral("&Yes"), QStringLiteral("&Copy"),
         QStringLiteral("Pelmora V1.0.0 sends text messages through web SMS gateways.")},
    };
    for (const Case& test : cases) {
        store(QStringLiteral("Language"), test.language);
        // Each row starts the program again after storing its language, because the previous row's
        // window is closed at its end.
        frmMain* window = start();
        ASSERT_NE(window, nullptr);
        // The QPlatformTheme text &Yes is one of Qt's own translations, so this checks that Qt's
        // catalogue follows the language.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), test.yes);
        {
            // The text fields' own context menu, gone before its window.
            const std::unique_ptr<QMenu> menu(control<QLineEdit>(window, "txCountryCode")->createStandardContextMenu());
            QStringList entries;
            for (const QAction* action : menu->actions()) {
                // An action text may carry a tab followed by its shortcut; section keeps only the
                // part before the tab.
                entries.append(action->text().section(u'\t', 0, 0));
            }
            EXPECT_TRUE(entries.contains(test.copy)) << entries.join(u' ').toStdString();
        }
        mBoxes.clear();
        QTest::keyClick(window, Qt::Key_F1, Qt::AltModifier);
        ASSERT_EQ(mBoxes.size(), 1);
        EXPECT_EQ(mBoxes[0].text, test.about);
        window->close();
        // Runs the pending deleteLater deletions, so the closed window is gone before the next row
        // starts another.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(MainWindowTest, AltF1ShowsTheAboutBoxAndTheFocusedControlNeverSeesTheKey)
{
    frmMain* window = start();
    // Activated so that key clicks and focus go to this window.
    QApplication::setActiveWindow(window);
    auto* field = control<QLineEdit>(window, "txCountryCode");
    field->setFocus();
    field->setText(QStringLiteral("0049"));
    field->selectAll();
    QTest::keyClick(field, Qt::Key_F1, Qt::AltModifier);
    ASSERT_EQ(mBoxes.size(), 1);
    EXPECT_EQ(mBoxes[0].icon, bsHelper::BoxIcon::Information);
    EXPECT_TRUE(mBoxes[0].text.contains(QStringLiteral("V1.0.0")));
    // The test takes the surviving selection as its sign that the field did not act on the key.
    EXPECT_TRUE(field->hasSelectedText());

    // Shift+F1 and Ctrl+F1 open no box; only Alt with F1 shows the about box, so the count stays
    // at 1.
    for (const Qt::KeyboardModifier modifier : {Qt::ShiftModifier, Qt::ControlModifier}) {
        QTest::keyClick(field, Qt::Key_F1, modifier);
    }
    EXPECT_EQ(mBoxes.size(), 1);
}

TEST_F(MainWindowTest, SendSmsManuallyOpensOneSendDialog)
{
    frmMain* window = start();
    auto* button = control<QPushButton>(window, "cmdSendSMS");
    QTest::mouseClick(button, Qt::LeftButton);
    frmSMSSender* dialog = openSendDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isModal());
    // A second click must reuse the open dialog rather than create another, and frmSMSSender::Load
    // returns that same dialog.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(openSendDialog(), dialog);
    EXPECT_EQ(frmSMSSender::Load(), dialog);
}

TEST_F(MainWindowTest, TheLanguageButtonSwitchesTheTextsAndStoresTheLanguage)
{
    frmMain* window = start();
    // Runs once the language dialog's modal loop has started, then chooses German and confirms
    // with OK.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<frSwitchLanguage*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->opt(bsLanguage::German)->click();
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    QTest::mouseClick(control<QPushButton>(window, "cmdLanguage"), Qt::LeftButton);
    // German is stored as 1.
    EXPECT_EQ(stored(QStringLiteral("Language")), QStringLiteral("1"));
    EXPECT_EQ(control<QPushButton>(window, "cmdChangeGateway")->text(), QStringLiteral("Ändern"));
    EXPECT_EQ(control<QPushButton>(window, "cmdChangeGateway")->toolTip(),
              QStringLiteral("Ändern des eingestellten SMS Gateway"));
    EXPECT_EQ(control<QPushButton>(window, "cmdLanguage")->text(), QStringLiteral("EN - DE"));
}

TEST_F(MainWindowTest, ASaveTheStoreRefusesShowsTheErrorBoxAndLogsTheErrorLine)
{
    struct Case
    {
        const char* refusedValue;
        const char* button;
        QString box;
        QString logLine;
    };
    // Each row refuses writes to one value, triggers a save through a control, and expects one
    // error box plus a log line containing the given text. The second and third rows check only
    // part of that line.
    const Case cases[] = {
        {"LogSMS", "chk(3)", QStringLiteral("The settings could not be saved."),
         QStringLiteral("frmMain:SaveOptions No=75 Src=varnok Desc=The settings could not be saved.")},
        // The autostart entry is written with the options.
        {"Pelmora", "chk(0)", QStringLiteral("The settings could not be saved."),
         QStringLiteral("frmMain:SaveOptions No=75")},
        // The language is stored after the switch, so the box speaks the new one.
        {"Language", "cmdLanguage", QStringLiteral("Die Einstellungen konnten nicht gespeichert werden."),
         QStringLiteral("frmMain:cmdLanguage No=75")},
    };
    for (const Case& test : cases) {
        // Names the refused value in every failure of the row.
        SCOPED_TRACE(test.refusedValue);
        frmMain* window = start();
        ASSERT_NE(window, nullptr);
        // Set after start, so the program's own start-up writes are not refused.
        SqliteStore::RefuseWrites(QString::fromLatin1(test.refusedValue));
        mBoxes.clear();
        // The language button opens a modal dialog, which the queued timer answers; the check
        // boxes are clicked directly.
        if (QString::fromLatin1(test.button) == QStringLiteral("cmdLanguage")) {
            QTimer::singleShot(0, [] {
                auto* dialog = qobject_cast<frSwitchLanguage*>(QApplication::activeModalWidget());
                ASSERT_NE(dialog, nullptr);
                dialog->opt(bsLanguage::German)->click();
                dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            });
            QTest::mouseClick(control<QPushButton>(window, test.button), Qt::LeftButton);
        } else {
            QTest::mouseClick(control<QCheckBox>(window, test.button), Qt::LeftButton, {}, QPoint(6, 10));
        }
        // Writes are allowed again before the assertions, so a failing ASSERT does not leave the
        // store refusing writes.
        SqliteStore::AllowWrites();
        ASSERT_EQ(mBoxes.size(), 1);
        EXPECT_EQ(mBoxes[0].text, test.box);
        EXPECT_EQ(mBoxes[0].icon, bsHelper::BoxIcon::Error);
        EXPECT_TRUE(appLog().contains(test.logLine)) << appLog().toStdString();

        // The next case starts from a fresh store and program.
        TearDown();
        // Paired with the TearDown above. The last iteration's SetUp is then matched by the
        // TearDown gtest runs after the test.
        SetUp();
    }
}

TEST_F(MainWindowTest, ALoadWithoutAGatewayDriverIsLoggedAndShownOnce)
{
    // start brings the program up. The driver is then removed, so the second window loads without
    // one.
    start();
    Gateway.reset();
    // This second frmMain is built directly rather than through start, and its load must fail.
    frmMain broken;
    EXPECT_FALSE(broken.IsLoaded());
    ASSERT_EQ(mBoxes.size(), 1);
    EXPECT_EQ(mBoxes[0].icon, bsHelper::BoxIcon::Error);
    // The log line carries the shown box text as its description, so the box and the log report
    // the same message.
    EXPECT_TRUE(appLog().contains(QStringLiteral("frmMain:Form_Load No=91 Src=Pelmora Desc=") + mBoxes[0].text));
}

// In a Wayland session the activation frame says what the click cannot do and names the shortcut way, in the current
// language; the frame and the window grow for it and nothing below the frame is covered. Offscreen the windows run on
// no X server, so the click reaches no other application at all.
TEST_F(MainWindowTest, InAWaylandSessionTheActivationFrameSaysWhatTheClickCannotReach)
{
    // Set before start. The scope guard removes it when the test leaves, even through a failed
    // ASSERT.
    qputenv("XDG_SESSION_TYPE", "wayland");
    const auto restore = qScopeGuard([] { qunsetenv("XDG_SESSION_TYPE"); });
    frmMain* window = start();
    auto* notice = control<QLabel>(window, "lblSessionNotice");
    ASSERT_NE(notice, nullptr);
    // The layout is checked once in English and again after the switch to German, whose text
    // differs. The notice must sit in frActivation below frMouse and be tall enough for its
    // wrapped text. It must also push the send button below the frame, leaving the window taller
    // than its default 291 pixels.
    const auto expectLaidOut = [window, notice] {
        auto* frame = control<QGroupBox>(window, "frActivation");
        auto* send = control<QPushButton>(window, "cmdSendSMS");
        EXPECT_TRUE(notice->isVisibleTo(window));
        EXPECT_EQ(notice->parentWidget(), frame);
        // heightForWidth gives the height the wrapped text needs at the label's current width.
        EXPECT_GE(notice->height(), notice->heightForWidth(notice->width()));
        EXPECT_TRUE(frame->rect().contains(notice->geometry()));
        EXPECT_GT(notice->y(), control<QGroupBox>(window, "frMouse")->geometry().bottom());
        EXPECT_GT(send->y(), frame->geometry().bottom());
        EXPECT_TRUE(window->rect().contains(send->geometry()));
        EXPECT_GT(window->height(), 4365 / 15);
    };
    EXPECT_EQ(notice->text(), QStringLiteral("On Wayland the click cannot reach other applications here; select a "
                                             "number and use a keyboard shortcut (Help: F1)."));
    expectLaidOut();

    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<frSwitchLanguage*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->opt(bsLanguage::German)->click();
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    // After the switch the same notice object carries the German text, so the widget is updated in
    // place rather than replaced.
    QTest::mouseClick(control<QPushButton>(window, "cmdLanguage"), Qt::LeftButton);
    EXPECT_TRUE(notice->text().startsWith(QStringLiteral("Unter Wayland erreicht der Klick hier keine anderen")))
        << notice->text().toStdString();
    expectLaidOut();
}
