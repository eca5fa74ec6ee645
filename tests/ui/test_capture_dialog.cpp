// The main window's capture offscreen: a modifier-click reported by the hook opens the send dialog, through the
// program's own capture timer, against a scripted desktop.

#include "gui/capture/MouseHook.h"
#include "support/ProgramFixture.h"
#include "ui/ScriptedDesktop.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

class CaptureDialogTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_NE(start(), nullptr);
        auto desktop = std::make_unique<ScriptedDesktop>();
        mDesktop = desktop.get();
        desktopinput::setCurrent(std::move(desktop));
    }

    void TearDown() override
    {
        ProgramFixture::TearDown();
        desktopinput::setCurrent(nullptr);
    }

    // A modifier-click of the configured button, the modifier let go at once.
    void modifierClick()
    {
        mDesktop->heldQueries = -1;
        ASSERT_EQ(MouseHookCallback(HookButtonMessage, 0, 0, 0, 0), 1);
        mDesktop->heldQueries = 0;
    }

    static bool dialogShowsRecipient(const QString& recipient)
    {
        return QTest::qWaitFor(
            [&recipient] { return openSendDialog() && openSendDialog()->txRecipient()->text() == recipient; }, 5000);
    }

    ScriptedDesktop* mDesktop = nullptr;
};

} // namespace

TEST_F(CaptureDialogTest, TheStartEnablesCaptureWithTheStoredButtonAndModifier)
{
    EXPECT_TRUE(HookActive);
    EXPECT_EQ(HookButtonMessage, 517);
    EXPECT_EQ(HookAddKey, 18);
}

TEST_F(CaptureDialogTest, ACaptureOpensTheSendDialogWithTheTextAndReplacesOnlyTheRecipientOfAnOpenOne)
{
    mDesktop->onCopyKeys = copiesLater(QStringLiteral("0170 1234567"));
    modifierClick();
    ASSERT_TRUE(dialogShowsRecipient(QStringLiteral("0170 1234567")));
    frmSMSSender* dialog = openSendDialog();
    dialog->txMessage()->setText(QStringLiteral("Meeting moved"));

    mDesktop->onCopyKeys = copiesLater(QStringLiteral("+41 79 123 45 67"));
    modifierClick();
    ASSERT_TRUE(dialogShowsRecipient(QStringLiteral("+41 79 123 45 67")));
    EXPECT_EQ(openSendDialog(), dialog);
    EXPECT_EQ(dialog->txMessage()->text(), QStringLiteral("Meeting moved"));
    // The filled-in number is shown as it will be sent, as a typed one is.
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("lblNumberPreview"))->text(),
              QStringLiteral("+41 79 123 45 67"));
}

TEST_F(CaptureDialogTest, ThreeEmptyAttemptsOpenTheSendDialogAsItIs)
{
    modifierClick();
    ASSERT_TRUE(QTest::qWaitFor([] { return openSendDialog() != nullptr; }, 5000));
    EXPECT_TRUE(openSendDialog()->txRecipient()->text().isEmpty());
    EXPECT_EQ(mDesktop->journal.count(QStringLiteral("copy")), 3);
}

// A "tel:" or "sms:" link handed to the program fills the send dialog as a capture does, with the link's text.
TEST_F(CaptureDialogTest, ALinkFillsTheDialogTakesTheFirstRecipientAndCutsTheText)
{
    mainWindow()->ShowPhoneLink(QStringLiteral("sms:+41-79-123-45-67,+4917012345678?body=") +
                                QString(200, QLatin1Char('a')));
    ASSERT_TRUE(dialogShowsRecipient(QStringLiteral("+41791234567")));
    frmSMSSender* dialog = openSendDialog();
    EXPECT_EQ(dialog->txMessage()->text(), QString(160, QLatin1Char('a')));
    EXPECT_TRUE(dialog->findChild<QLabel*>(QStringLiteral("lblShortened"))->isVisible());
    auto* preview = dialog->findChild<QLabel*>(QStringLiteral("lblNumberPreview"));
    EXPECT_EQ(preview->text(), QStringLiteral("+41 79 123 45 67  \u00b7  first of 2 recipients in the link"));
    EXPECT_TRUE(boxTexts().isEmpty());

    // The note goes with the user's first change of the number.
    dialog->txRecipient()->setFocus();
    QTest::keyClick(dialog->txRecipient(), Qt::Key_Backspace);
    EXPECT_FALSE(preview->text().contains(QStringLiteral("recipients"))) << preview->text().toStdString();
}

TEST_F(CaptureDialogTest, ALinkWithoutANumberThatCanBeSentOpensTheDialogAndRefusesIt)
{
    const char* links[] = {"tel:", "sms:?body=Hi", "tel:abc", "sms:1?body=Hi", "tel:%00%FF"};
    for (const char* link : links) {
        mBoxes.clear();
        mainWindow()->ShowPhoneLink(QString::fromUtf8(link));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !mBoxes.isEmpty(); }, 5000)) << link;
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Not a valid number!")}) << link;
        ASSERT_NE(openSendDialog(), nullptr) << link;
        EXPECT_EQ(QApplication::focusWidget(), openSendDialog()->txRecipient()) << link;
    }
    EXPECT_EQ(openSendDialog()->txMessage()->text(), QStringLiteral("Hi"));
}

// `pelmora --selection` fills the dialog from the text selected last (here the clipboard: the offscreen platform has
// no primary selection) as a capture does, and never changes it. Text that is no number that can be sent leaves the
// recipient empty with the focus in it, without a refusal; the message typed so far stays.
TEST_F(CaptureDialogTest, TheSelectionFillsTheRecipientOnlyWithANumberThatCanBeSent)
{
    Settings->setCountryCode(QStringLiteral("0041"));
    const struct
    {
        QString selected;
        QString recipient;
    } cases[] = {
        {QStringLiteral("079 123 45 67\n"), QStringLiteral("079 123 45 67")},
        {QStringLiteral("Hello"), {}},
        {QStringLiteral("+41 79 123 45 67"), QStringLiteral("+41 79 123 45 67")},
        {QStringLiteral("Call me back tomorrow, my number is +41 79 123 45 67"), {}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected.toStdString());
        QGuiApplication::clipboard()->setText(c.selected);
        mainWindow()->ShowSelection();
        frmSMSSender* dialog = openSendDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([dialog] { return dialog->isActiveWindow(); }, 5000));
        EXPECT_EQ(dialog->txRecipient()->text(), c.recipient);
        QLineEdit* focused = c.recipient.isEmpty() ? dialog->txRecipient() : dialog->txMessage();
        EXPECT_TRUE(QTest::qWaitFor([focused] { return QApplication::focusWidget() == focused; }, 5000));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.selected);
        dialog->txMessage()->setText(QStringLiteral("Meeting moved"));
    }
    EXPECT_EQ(openSendDialog()->txMessage()->text(), QStringLiteral("Meeting moved"));
    EXPECT_TRUE(boxTexts().isEmpty());
}
