// The template store and its editor: what OK writes (only changed templates), what the close box and Esc keep,
// a store that refuses writes, and the way from the editor through the main window to the send dialog. Also the
// main window's other modal dialog, the gateway setup, after which the program restarts.

#include "core/platform/InstanceLock.h"
#include "core/platform/ProgramError.h"
#include "core/services/StartupHelpers.h"
#include "core/services/bsLanguage.h"
#include "gui/setup/frmSetupGateway.h"
#include "gui/windows/clsTextTemplates.h"
#include "gui/windows/frmTextTemplates.h"
#include "support/ProgramFixture.h"
#include "support/SqliteStore.h"
#include "winapi/registry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <csignal>

namespace {

// Returned by storedTemplate for a missing value, so a missing template differs from one stored as
// empty.
const QString Absent = QStringLiteral("<absent>");

QString storedTemplate(int number)
{
    // One value per template under clsTextTemplates::Key(), named by the one-based number, so
    // template 7 is value "7" and shows in tx(6).
    return varnok::reg_GetSettingString(clsTextTemplates::Key(), QString::number(number), Absent);
}

void storeTemplate(int number, const QString& text)
{
    varnok::reg_SaveSettingString(clsTextTemplates::Key(), QString::number(number), text);
}

bool templatesKeyExists()
{
    HKEY key = nullptr;
    const QByteArray path = clsTextTemplates::Key().toLatin1();
    // A failed open counts as no key; the handle is closed only after a successful open.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.constData(), 0, 0x20019, &key) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

void clickOk(frmTextTemplates& editor)
{
    editor.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
}

// Runs a step once the modal window that a click opens is showing.
template <typename Window> void whenShown(std::function<void(Window*)> step)
{
    // The click that opens a modal window returns only after it closes, so the step is queued
    // first; the zero-delay timer then fires inside that window's event loop, where
    // activeModalWidget is the window.
    QTimer::singleShot(0, [step] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        step(window);
    });
}

class TemplatesTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // Restarts are recorded, never carried out.
        bsHelper::SetProcessStarter([this](const bsHelper::RestartCommand& command) {
            mStarted.append(command.arguments);
            return true;
        });
    }

    void TearDown() override
    {
        // Undoes a RefuseWrites left in force, also by a test that failed before its own
        // AllowWrites.
        SqliteStore::AllowWrites();
        bsHelper::SetProcessStarter({});
        ProgramFixture::TearDown();
    }

    // The arguments of every restart asked for.
    QStringList mStarted;
};

using MainWindowDialogsTest = TemplatesTest;

} // namespace

TEST_F(TemplatesTest, AFreshStoreShowsTenEmptyNumberedRowsAndOkCreatesNothing)
{
    for (const qint32 language : {bsLanguage::English, bsLanguage::German}) {
        store(QStringLiteral("Language"), QString::number(language));
        start();
        frmTextTemplates editor;
        EXPECT_EQ(editor.windowTitle(),
                  language == bsLanguage::English ? QStringLiteral("SMS Templates") : QStringLiteral("SMS Vorlagen"));
        for (int index = 0; index < 10; ++index) {
            EXPECT_EQ(editor.findChild<QLabel*>(QStringLiteral("lblIx(%1)").arg(index))->text(),
                      QString::number(index + 1) + u')');
            EXPECT_EQ(editor.tx(index)->text(), QString());
            EXPECT_EQ(editor.tx(index)->maxLength(), 160);
            // Rows are evenly spaced: row 0 at 90 / 15 = 6, row 9 at (90 + 9 * 450) / 15 = 276,
            // with OK below at 4590 / 15 = 306.
            EXPECT_EQ(editor.tx(index)->y(), (90 + index * 450) / 15);
        }
        auto* ok = editor.findChild<QPushButton*>(QStringLiteral("cmdOK"));
        EXPECT_EQ(ok->text(), QStringLiteral("&OK"));
        EXPECT_EQ(ok->y(), 4590 / 15);
        EXPECT_GE(editor.height(), ok->y() + ok->height() * 3 / 2);
        EXPECT_EQ(editor.tx(9)->nextInFocusChain(), ok);

        clickOk(editor);
        EXPECT_EQ(editor.result(), QDialog::Accepted);
        // An OK with no edits writes no value and does not even create the key.
        EXPECT_FALSE(templatesKeyExists());
        // Ends this pass's program before the next pass calls start() again.
        mainWindow()->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(TemplatesTest, OkWritesOnlyTheTemplatesThatChanged)
{
    storeTemplate(1, QStringLiteral("Call me"));
    storeTemplate(7, QStringLiteral("Late"));
    start();
    // Changed behind the program's back after it read the templates: an unchanged field must not overwrite it.
    storeTemplate(1, QStringLiteral("changed elsewhere"));

    frmTextTemplates editor;
    EXPECT_EQ(editor.tx(0)->text(), QStringLiteral("Call me"));
    editor.tx(6)->setText(QStringLiteral("Running late, sorry"));
    clickOk(editor);

    // Template 1 was not edited, so the text written elsewhere after start survives the OK.
    EXPECT_EQ(storedTemplate(1), QStringLiteral("changed elsewhere"));
    EXPECT_EQ(storedTemplate(7), QStringLiteral("Running late, sorry"));
    for (const int untouched : {2, 3, 4, 5, 6, 8, 9, 10}) {
        EXPECT_EQ(storedTemplate(untouched), Absent) << untouched;
    }
    // The in-memory Templates object sees the new text under the same one-based number 7.
    EXPECT_EQ(Templates->Item(7), QStringLiteral("Running late, sorry"));
}

// Esc is ignored and the close box discards the edits; Return on any field accepts and saves every
// change, a cleared template included.
TEST_F(TemplatesTest, EnterSavesEverythingWhileEscAndTheCloseBoxKeepTheStoredTemplates)
{
    storeTemplate(3, QStringLiteral("Back soon"));
    start();
    {
        frmTextTemplates editor;
        editor.show();
        editor.tx(2)->clear();
        editor.tx(4)->setText(QStringLiteral("New"));
        QTest::keyClick(editor.tx(4), Qt::Key_Escape);
        EXPECT_TRUE(editor.isVisible()) << "Esc does nothing";
        // close() stands for the close box; neither edit may reach the store or Templates.
        editor.close();
        EXPECT_FALSE(editor.isVisible());
    }
    EXPECT_EQ(storedTemplate(3), QStringLiteral("Back soon"));
    EXPECT_EQ(storedTemplate(5), Absent);
    EXPECT_EQ(Templates->Item(3), QStringLiteral("Back soon"));

    frmTextTemplates editor;
    editor.show();
    editor.tx(2)->clear();
    editor.tx(4)->setText(QStringLiteral("New"));
    // tx(1) was not edited, yet Return there still acts as OK.
    QTest::keyClick(editor.tx(1), Qt::Key_Return);
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(storedTemplate(3), QString()) << "a cleared template is stored as an empty value";
    EXPECT_EQ(storedTemplate(5), QStringLiteral("New"));
}

TEST_F(TemplatesTest, AStoreThatRefusesAWriteKeepsTheEditorOpenAndNothingHalfStored)
{
    storeTemplate(2, QStringLiteral("old two"));
    start();
    frmTextTemplates editor;
    editor.show();
    editor.tx(1)->setText(QStringLiteral("new two"));
    editor.tx(4)->setText(QStringLiteral("new five"));

    // Only value "5" is refused, yet the checks below expect template 2 unchanged too: a refused
    // write leaves none of OK's writes behind.
    SqliteStore::RefuseWrites(QStringLiteral("5"));
    clickOk(editor);
    EXPECT_TRUE(editor.isVisible());
    ASSERT_EQ(boxTexts().size(), 1);
    EXPECT_TRUE(boxTexts()[0].contains(QStringLiteral("could not be saved")));
    EXPECT_EQ(storedTemplate(2), QStringLiteral("old two"));
    EXPECT_EQ(storedTemplate(5), Absent);
    EXPECT_EQ(Templates->Item(2), QStringLiteral("old two"));
    // The failure is also logged under the editor's OK handler with its error number.
    EXPECT_TRUE(appLog().contains(QStringLiteral("frmTextTemplates:cmdOK No=75")));

    // The same editor still holds both edits, so a second OK stores both.
    SqliteStore::AllowWrites();
    clickOk(editor);
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(storedTemplate(2), QStringLiteral("new two"));
    EXPECT_EQ(storedTemplate(5), QStringLiteral("new five"));
}

TEST_F(TemplatesTest, ATemplateWithCharactersThatCannotBeSentIsRefusedAndNothingStored)
{
    store(QStringLiteral("Language"), QStringLiteral("1"));
    start();
    frmTextTemplates editor;
    editor.show();
    // hasFocus is true only for a widget in the active window, so the editor is made active before
    // the focus check.
    QApplication::setActiveWindow(&editor);
    editor.tx(0)->setText(QStringLiteral("Bis gleich"));
    editor.tx(3)->setText(QStringLiteral("\u5c0f\u5fc3 \U0001F697"));
    clickOk(editor);
    EXPECT_TRUE(editor.isVisible());
    // Each refused character is listed once with its code point; the last, a surrogate pair in
    // QString, appears as the single U+1F697.
    EXPECT_EQ(boxTexts(),
              QStringList{QStringLiteral("Diese Zeichen k\u00f6nnen per SMS nicht gesendet werden: \u5c0f (U+5C0F), "
                                         "\u5fc3 (U+5FC3), \U0001F697 (U+1F697)")});
    // Focus moves to the field holding the refused characters.
    EXPECT_TRUE(editor.tx(3)->hasFocus());
    // The valid tx(0) is not stored either: one refused field stops the whole OK.
    EXPECT_EQ(storedTemplate(1), Absent);
    EXPECT_EQ(storedTemplate(4), Absent);

    // Composed, a decomposed accent is one the code page holds.
    editor.tx(3)->setText(QStringLiteral("Caf\u0065\u0301"));
    clickOk(editor);
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(storedTemplate(1), QStringLiteral("Bis gleich"));
    // The e with a combining accent is stored as the single precomposed character.
    EXPECT_EQ(storedTemplate(4), QStringLiteral("Caf\u00e9"));
}

// Numbers run from 1 to 10; 0, 11 and -1 fail in both the setter and the getter.
TEST_F(TemplatesTest, ATemplateNumberOutsideOneToTenIsError5)
{
    start();
    for (const int number : {0, 11, -1}) {
        try {
            Templates->setItem(number, QStringLiteral("x"));
            ADD_FAILURE() << number;
        } catch (const ProgramError& error) {
            EXPECT_EQ(error.Number(), 5);
        }
        EXPECT_THROW(static_cast<void>(Templates->Item(number)), ProgramError);
    }
}

// HookActive is false while the editor is open and true again after it closes.
TEST_F(MainWindowDialogsTest, TheMainWindowOpensTheEditorWithCaptureSuspendedAndTheNextSendDialogShowsTheChanges)
{
    storeTemplate(2, QStringLiteral("Two"));
    storeTemplate(4, QStringLiteral("Four"));
    frmMain* window = start();
    ASSERT_TRUE(HookActive);
    bool suspended = false;
    whenShown<frmTextTemplates>([&](frmTextTemplates* editor) {
        suspended = !HookActive;
        editor->tx(1)->clear();
        editor->tx(8)->setText(QStringLiteral("Nine: the whole text of the ninth template"));
        editor->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    window->findChild<QPushButton*>(QStringLiteral("cmdTemplates"))->click();
    EXPECT_TRUE(suspended);
    EXPECT_TRUE(HookActive);

    frmSMSSender* dialog = frmSMSSender::Load();
    dialog->ShowDialog();
    QStringList buttons;
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->objectName().startsWith(QStringLiteral("cmdTemplate(")) && !button->isHidden()) {
            buttons.append(button->objectName());
        }
    }
    // Template 2 was cleared, so only templates 4 and 9 (tx(8)) have visible buttons, named by
    // one-based number.
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("cmdTemplate(4)"), QStringLiteral("cmdTemplate(9)")}));
    dialog->findChild<QPushButton*>(QStringLiteral("cmdTemplate(9)"))->click();
    // The button puts the whole template text into the message field.
    EXPECT_EQ(dialog->txMessage()->text(), QStringLiteral("Nine: the whole text of the ninth template"));
}

// Cancel and OK both end in one recorded restart; only OK stores Interface.
TEST_F(MainWindowDialogsTest, TheGatewaySetupRestartsTheProgramHoweverItIsClosed)
{
    for (const bool confirm : {false, true}) {
        mStarted.clear();
        QPointer<frmMain> window = start();
        bool suspended = false;
        whenShown<frmSetupGateway>([&](frmSetupGateway* dialog) {
            suspended = !HookActive;
            dialog->findChild<QPushButton*>(confirm ? QStringLiteral("cmdOK") : QStringLiteral("cmdCancel"))->click();
        });
        window->findChild<QPushButton*>(QStringLiteral("cmdChangeGateway"))->click();
        // The old main window is removed by a deferred delete, so it is gone only after these
        // events run.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_TRUE(suspended);
        EXPECT_TRUE(window.isNull()) << "the old main window is gone";
        EXPECT_FALSE(Settings) << "and the program's objects released";
        // Exactly one restart, with the single argument /RESTART.
        EXPECT_EQ(mStarted, QStringList{QStringLiteral("/RESTART")});
        EXPECT_EQ(stored(QStringLiteral("Interface")), confirm ? QStringLiteral("0") : QStringLiteral("<absent>"));
        InstanceMutex.reset();
    }
}

// A SIGTERM while either modal dialog is open deletes the main window and releases Settings with
// no restart and no stored Interface, even for the gateway setup.
TEST_F(MainWindowDialogsTest, TheEndOfTheSessionWhileADialogIsOpenEndsTheProgramWithoutARestart)
{
    for (const char* button : {"cmdTemplates", "cmdChangeGateway"}) {
        SCOPED_TRACE(button);
        mStarted.clear();
        QPointer<frmMain> window = start();
        bool opened = false;
        // Fires inside the modal loop of the dialog the click opens; opened records that a modal
        // window was showing.
        QTimer::singleShot(0, [&] {
            opened = QApplication::activeModalWidget() != nullptr;
            std::raise(SIGTERM);
        });
        window->findChild<QPushButton*>(QLatin1String(button))->click();
        EXPECT_TRUE(opened);
        // Processes events for up to 5000 ms until the main window has been deleted.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 5000));
        EXPECT_FALSE(Settings);
        EXPECT_EQ(mStarted, QStringList());
        EXPECT_EQ(stored(QStringLiteral("Interface")), QStringLiteral("<absent>"));
        InstanceMutex.reset();
    }
}
