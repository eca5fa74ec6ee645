// The gateway's secrets in a real keyring (gnome-keyring-daemon on a session bus of the test's own, see
// tests/keyring/with_keyring.sh): what the setup panel saves there and leaves out of the settings store's files,
// values stored before moved on the next save, a driver that reads them on its first send, a locked keyring the
// user does not unlock, and one that never answers. Skipped outside that session.

#include "core/drivers/GatewayCatalogue.h"
#include "core/gateways/iSMSGateWay.h"
#include "support/FakeServer.h"
#include "support/ProgramFixture.h"
#include "support/TestKeyring.h"
#include "ui/SetupDialogFixture.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

namespace {

// Letters and digits only, so the request carries them as they are.
const QString Password = QStringLiteral("Kr4pass0w0rd17");
const QString ApiId = QStringLiteral("apiid90817");
const QString GatewayKey = QStringLiteral("Software\\KORVAL\\Pelmora\\CLICKATELL");

class KeyringSetup : public SetupDialogFixture
{
protected:
    void SetUp() override
    {
        if (!testenv::keyringSession()) {
            GTEST_SKIP() << "runs under tests/keyring/with_keyring.sh";
        }
        SetupDialogFixture::SetUp();
        testkeyring::Clear(GatewayKey);
        ASSERT_TRUE(server.start());
        server.setAnswer("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nID: 77");
        server.setCloseAfterAnswer(true);
        Settings->setInterface(13);
        Settings->setCountryCode(QStringLiteral("0041"));
    }

    void TearDown() override
    {
        if (testenv::keyringSession()) {
            testkeyring::Resume();
            testkeyring::Unlock();
            SetupDialogFixture::TearDown();
        }
    }

    // Opens the CLICKATELL panel, types the texts given into their fields, and confirms.
    void saveThePanel(const std::vector<std::pair<const char*, QString>>& typed)
    {
        frmSetupGateway dialog;
        for (const auto& [name, text] : typed) {
            QLineEdit* edit = field(dialog, QLatin1String(name));
            edit->clear();
            QTest::keyClicks(edit, text);
        }
        clickOk(dialog);
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << mBoxes.join(u'\n').toStdString();
    }

    // The driver as the restarted program creates it, and whether it sent with the password.
    bool sendsWithThePassword()
    {
        const std::unique_ptr<iSMSGateWay> driver = GatewayCatalogue::CreateConfigured(*Settings);
        const qsizetype before = server.requests().size();
        const bool sent = driver->SendSMS(QStringLiteral("079 123 45 67"), QStringLiteral("Hi"), false);
        return sent && server.requests().size() == before + 1 &&
               server.requests().last().contains(QByteArray("&password=" + Password.toUtf8() + "&"));
    }

    static QString noticeOf(const frmSetupGateway& dialog)
    {
        const auto* notice = panel(dialog)->findChild<QLabel*>(QStringLiteral("lblKeyring"));
        return notice->isVisibleTo(panel(dialog)) ? notice->text() : QString();
    }

    FakeServer server;
};

} // namespace

TEST_F(KeyringSetup, ThePanelSavesThePasswordInTheKeyringOnlyAndADriverCreatedAfterwardsSendsWithIt)
{
    saveThePanel({{"txUrl", QStringLiteral("http://") + server.address() + QStringLiteral("/http/sendmsg")},
                  {"txAccount", QStringLiteral("shop")},
                  {"txLogin", Password},
                  {"txApi", ApiId}});

    EXPECT_EQ(testkeyring::Lookup(GatewayKey, QStringLiteral("Login")), Password);
    EXPECT_EQ(testkeyring::Lookup(GatewayKey, QStringLiteral("API")), ApiId);
    EXPECT_EQ(stored(QStringLiteral("CLICKATELL"), QStringLiteral("Login")), Absent);
    EXPECT_EQ(stored(QStringLiteral("CLICKATELL"), QStringLiteral("Account")), QStringLiteral("shop"));
    const QByteArray files = testkeyring::StoreFiles();
    EXPECT_FALSE(files.contains(Password.toUtf8()));
    EXPECT_FALSE(files.contains(ApiId.toUtf8()));

    EXPECT_TRUE(sendsWithThePassword());
    // The panel shows what the keyring holds, and no notice.
    frmSetupGateway dialog;
    EXPECT_EQ(field(dialog, QStringLiteral("txLogin"))->text(), Password);
    EXPECT_EQ(noticeOf(dialog), QString());
}

TEST_F(KeyringSetup, AValueStoredBeforeIsMovedOnTheNextSaveAndSendsInBetween)
{
    store(QStringLiteral("CLICKATELL"), QStringLiteral("URL"),
          QStringLiteral("http://") + server.address() + QStringLiteral("/http/sendmsg"));
    store(QStringLiteral("CLICKATELL"), QStringLiteral("Account"), QStringLiteral("shop"));
    store(QStringLiteral("CLICKATELL"), QStringLiteral("Login"), Password);
    store(QStringLiteral("CLICKATELL"), QStringLiteral("API"), ApiId);

    EXPECT_TRUE(sendsWithThePassword());
    EXPECT_EQ(testkeyring::Lookup(GatewayKey, QStringLiteral("Login")), std::nullopt);

    // OK without a change moves the secrets.
    saveThePanel({});
    EXPECT_EQ(testkeyring::Lookup(GatewayKey, QStringLiteral("Login")), Password);
    EXPECT_EQ(stored(QStringLiteral("CLICKATELL"), QStringLiteral("Login")), Absent);
    EXPECT_FALSE(testkeyring::StoreFiles().contains(Password.toUtf8()));
    EXPECT_TRUE(sendsWithThePassword());

    // A value another program writes through the helper library afterwards is newer than the keyring's.
    const QString changed = QStringLiteral("Krchanged55");
    store(QStringLiteral("CLICKATELL"), QStringLiteral("Login"), changed);
    const std::unique_ptr<iSMSGateWay> driver = GatewayCatalogue::CreateConfigured(*Settings);
    EXPECT_TRUE(driver->SendSMS(QStringLiteral("079 123 45 67"), QStringLiteral("Hi"), false));
    EXPECT_TRUE(server.requests().last().contains(QByteArray("&password=" + changed.toUtf8() + "&")));

    // A save while no keyring could be reached leaves its empty fields in the store: they hide nothing the keyring
    // holds, so the password is not lost once the keyring is back.
    store(QStringLiteral("CLICKATELL"), QStringLiteral("Login"), QString());
    EXPECT_TRUE(sendsWithThePassword());
}

TEST_F(KeyringSetup, ALockedKeyringTheUserDoesNotUnlockLeavesTheDriverNeedingSetupAndThePasswordAsItWas)
{
    store(QStringLiteral("CLICKATELL"), QStringLiteral("URL"),
          QStringLiteral("http://") + server.address() + QStringLiteral("/http/sendmsg"));
    store(QStringLiteral("CLICKATELL"), QStringLiteral("Account"), QStringLiteral("shop"));
    ASSERT_TRUE(testkeyring::Store(GatewayKey, QStringLiteral("Login"), Password));
    ASSERT_TRUE(testkeyring::Store(GatewayKey, QStringLiteral("API"), ApiId));
    ASSERT_TRUE(testkeyring::Lock());

    // The desktop's prompt cannot show here, which is what a refusal looks like to the program.
    const std::unique_ptr<iSMSGateWay> driver = GatewayCatalogue::CreateConfigured(*Settings);
    EXPECT_FALSE(driver->SendSMS(QStringLiteral("079 123 45 67"), QStringLiteral("Hi"), false));
    EXPECT_EQ(driver->LastMessage(), QStringLiteral("Please setup the interface first!"));
    EXPECT_TRUE(driver->NeedSetup());
    EXPECT_EQ(server.connectionCount(), 0);

    {
        frmSetupGateway dialog;
        EXPECT_EQ(field(dialog, QStringLiteral("txLogin"))->text(), QString());
        EXPECT_EQ(noticeOf(dialog), QStringLiteral("The keyring is locked. Passwords kept there are not shown and "
                                                   "stay as they are unless new ones are typed."));
        // A new password cannot go into the locked keyring: nothing is saved and the dialog stays.
        field(dialog, QStringLiteral("txAccount"))->setText(QStringLiteral("other"));
        QTest::keyClicks(field(dialog, QStringLiteral("txLogin")), QStringLiteral("new-one"));
        clickOk(dialog);
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(mBoxes.value(0), QStringLiteral("The keyring is locked. The settings could not be saved."));
        EXPECT_EQ(stored(QStringLiteral("CLICKATELL"), QStringLiteral("Account")), QStringLiteral("shop"));
        EXPECT_EQ(stored(QStringLiteral("CLICKATELL"), QStringLiteral("Login")), Absent);
    }
    // Saved without typing a password, the other values are stored and the keyring's are kept.
    saveThePanel({{"txAccount", QStringLiteral("other")}});
    EXPECT_EQ(stored(QStringLiteral("CLICKATELL"), QStringLiteral("Account")), QStringLiteral("other"));
    EXPECT_EQ(stored(QStringLiteral("CLICKATELL"), QStringLiteral("Login")), Absent);
    ASSERT_TRUE(testkeyring::Unlock());
    EXPECT_EQ(testkeyring::Lookup(GatewayKey, QStringLiteral("Login")), Password);
    EXPECT_EQ(testkeyring::Lookup(GatewayKey, QStringLiteral("API")), ApiId);
}

class KeyringProgram : public ProgramFixture
{
protected:
    void SetUp() override
    {
        if (!testenv::keyringSession()) {
            GTEST_SKIP() << "runs under tests/keyring/with_keyring.sh";
        }
        testkeyring::Clear(GatewayKey);
        ProgramFixture::SetUp();
    }

    void TearDown() override
    {
        if (testenv::keyringSession()) {
            testkeyring::Resume();
            ProgramFixture::TearDown();
        }
    }
};

// The start does not ask the keyring: the driver asks on its first send, and a keyring that never answers ends that
// send after a bounded wait, during which the program's events run.
TEST_F(KeyringProgram, AKeyringThatNeverAnswersHoldsUpNeitherTheStartNorTheWindowAndTheSendSaysSo)
{
    FakeServer server;
    useFakeGateway(server);
    varnok::reg_DeleteSetting(clsSettings::MainKey() + QStringLiteral("\\CLICKATELL"), QStringLiteral("Login"));
    ASSERT_TRUE(testkeyring::Store(GatewayKey, QStringLiteral("Login"), Password));
    testkeyring::Freeze();

    QElapsedTimer elapsed;
    elapsed.start();
    ASSERT_NE(start(), nullptr);
    EXPECT_LT(elapsed.elapsed(), 2000);

    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(100);
    elapsed.restart();
    EXPECT_FALSE(Gateway->SendSMS(QStringLiteral("079 123 45 67"), QStringLiteral("Hi"), false));
    const qint64 waited = elapsed.elapsed();
    EXPECT_EQ(Gateway->LastMessage(), QStringLiteral("The keyring did not answer within 5 seconds."));
    EXPECT_GE(waited, 4500);
    EXPECT_LT(waited, 8000);
    EXPECT_GE(ticks, 30) << "the events ran while the send waited";
    EXPECT_EQ(server.connectionCount(), 0);

    // The setup dialog opens after the same wait and says why it shows no password.
    elapsed.restart();
    {
        frmSetupGateway dialog;
        EXPECT_LT(elapsed.elapsed(), 8000);
        const auto* notice = dialog.findChild<QLabel*>(QStringLiteral("lblKeyring"));
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->text(), QStringLiteral("The keyring did not answer within 5 seconds. Passwords kept there "
                                                 "are not shown and stay as they are unless new ones are typed."));
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("txLogin"))->text(), QString());
    }

    // Answering again, the keyring gives the password to the next send.
    testkeyring::Resume();
    EXPECT_TRUE(Gateway->SendSMS(QStringLiteral("079 123 45 67"), QStringLiteral("Hi"), false))
        << Gateway->LastMessage().toStdString();
}
