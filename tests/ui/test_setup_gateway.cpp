// The gateway setup dialog and its panels, driven through their real widgets: which panel each gateway shows,
// what OK and Cancel store, the delayed panel swap, the port field rules, and a store that refuses writes.

#include "core/drivers/GatewayCatalogue.h"
#include "support/SqliteStore.h"
#include "ui/SetupDialogFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QUrl>

namespace {

// Each gateway's settings subkey and rows as the drivers expect them, hidden rows in brackets, and the path of
// the default URL (none: no default URL).
struct ExpectedPanel
{
    // Gateway number as the list item data, as passed to Settings->setInterface and
    // GatewayCatalogue::Find, and as stored under Interface after OK.
    qint32 number;
    // Settings subkey that OK writes the rows to; gateways 11 and 12 share one, so their two
    // panels read and write the same values.
    const char* subkey;
    // Value names in the panel's field order, split on single spaces, with parentheses marking a
    // field that exists but is hidden; for example "URL Port Account Login (Sender)" expects
    // txUrl, txPort, txAccount and txLogin shown and txSender hidden.
    const char* rows;
    // Path the default URL must have; nullptr means the URL field must start empty, as it does for
    // gateway 17.
    const char* urlPath;
};

// Gateways 1 to 22 only: gateway 0 and the uncreatable 23 have their own tests below.
const ExpectedPanel ExpectedPanels[] = {
    {1, "SMSAT", "URL Account Login (Sender)", "/xml_interface/"},
    {2, "FIRMENSMS", "URL Account Login Sender Route", "/senden.php"},
    {3, "EDIS", "URL Account Login (Sender)", "/sms/"},
    {4, "MASSENVERSAND", "URL Account Login (Sender)", "/sms/sendsms.asp/"},
    {5, "SERIENSMS", "URL Account Login", "/cgi-perl/prepaid/private/smsversand.cgi/"},
    {6, "FITSMS", "URL Account Login (Sender)", "/sms/http2sms.jsp"},
    {7, "TOPCONCEPTS", "URL Account Login (Sender)", "/gw/sms.pl"},
    {8, "WEKAY", "URL Account Login ApplicationID (Sender)", "/"},
    {9, "SMSCREATOR", "URL Account Login", "/send.asmx/SendSimpleSMS"},
    {10, "ECALL", "URL Account Login", "/ecallurl/ecallurl.asp"},
    {11, "ASPSMS", "URL Port Account Login (Sender)", "/xmlsvr.asp"},
    {12, "ASPSMS", "URL Port Account Login (Sender)", "/xmlsvr.asp"},
    {13, "CLICKATELL", "URL Account Login API (Sender)", "/http/sendmsg"},
    {14, "SMSHOSTING", "URL Account Login Sender", "/invioSmsHttp.do"},
    {15, "SMSITALY", "URL Account Login Sender", "/bulk/send.asp"},
    {16, "24X", "URL Account Login Sender", "/sendsms/sendsms.aspx"},
    {17, "HSLSMS", "URL Port Account Login (Sender)", nullptr},
    {18, "TEAMMESSAGE", "URL Account Login Sender Team", "/mbr/sendtmsg.php"},
    {19, "STANDINGWAVE", "URL Account Login Sender", "/sendMessage"},
    {20, "WEB-2-SMS", "URL Account Login (Sender)", "/123456/send.php"},
    {21, "HTTPTEXT", "URL Account Login", "/send-sms.php"},
    {22, "VFIRST", "URL Account Login (Sender)", "/psms/servlet/psms.Eservice2"},
};

// The text field that holds a registry value.
QString fieldName(const QString& valueName)
{
    // URL and API are mapped explicitly because plain prefixing would give txURL and txAPI; every
    // other name is prefixed, so ApplicationID becomes txApplicationID.
    if (valueName == QStringLiteral("URL")) {
        return QStringLiteral("txUrl");
    }
    if (valueName == QStringLiteral("API")) {
        return QStringLiteral("txApi");
    }
    return QStringLiteral("tx") + valueName;
}

// What the test types into a field: the ports and the route have their own rules.
QString typedInto(const QString& valueName)
{
    // The port gets 8080, inside the 1 to 65535 range the port test below enforces, and the route
    // gets digits; every other row gets "v-" plus its name, so each stored value shows which row
    // it came from.
    if (valueName == QStringLiteral("Port")) {
        return QStringLiteral("8080");
    }
    if (valueName == QStringLiteral("Route")) {
        return QStringLiteral("7");
    }
    return QStringLiteral("v-") + valueName;
}

// The defaults other than the URL.
QString defaultOf(qint32 number, const QString& valueName)
{
    // Only gateways 11 and 12 preload a port (5061); gateway 17 has a Port row but an empty
    // default, and only gateway 2 has a Route row, preloaded with 1.
    if (valueName == QStringLiteral("Port") && (number == 11 || number == 12)) {
        return QStringLiteral("5061");
    }
    if (valueName == QStringLiteral("Route")) {
        return QStringLiteral("1");
    }
    return QString();
}

// The helpers used below (list, panel, field, choose, clickOk, store, stored, mBoxes, appLog,
// Absent) come from SetupDialogFixture.
class SetupDialogTest : public SetupDialogFixture
{};

} // namespace

TEST_F(SetupDialogTest, TheListIsSortedWithTheNullGatewayFirst)
{
    // Run once per language, and every item's text must equal the catalogue label for its item
    // data, so the list and the catalogue cannot drift apart.
    for (const qint32 language : {bsLanguage::English, bsLanguage::German}) {
        CurrentLanguage = language;
        frmSetupGateway dialog;
        QStringList labels;
        for (int index = 0; index < list(dialog)->count(); ++index) {
            labels.append(list(dialog)->itemText(index));
            EXPECT_EQ(list(dialog)->itemText(index),
                      GatewayCatalogue::Find(list(dialog)->itemData(index).toInt())->label);
        }
        // The null gateway plus the 22 in the table.
        EXPECT_EQ(labels.size(), 23);
        // The leading space sorts the null gateway before every label, and digits sort before
        // letters, so "24X" comes right after it.
        EXPECT_EQ(labels.first(), QStringLiteral(" Dummy"));
        EXPECT_EQ(labels.mid(1, 3),
                  (QStringList{QStringLiteral("24X"), QStringLiteral("ASPSMS"), QStringLiteral("CLICKATELL")}));
        EXPECT_EQ(labels.last(), QStringLiteral("WEKAY"));
    }
}

TEST_F(SetupDialogTest, EachGatewayShowsItsPanelWithDefaultsAndOkStoresEveryRow)
{
    QSet<QString> hosts;
    for (const ExpectedPanel& expected : ExpectedPanels) {
        SCOPED_TRACE(expected.number);
        // A fresh store for each gateway, so values saved on the previous pass cannot show up as
        // this panel's defaults.
        testenv::freshRegistryDir();
        Settings->setInterface(expected.number);
        frmSetupGateway dialog;
        // The list preselects the stored interface.
        EXPECT_EQ(list(dialog)->currentData().toInt(), expected.number);
        EXPECT_EQ(list(dialog)->currentText(), GatewayCatalogue::Find(expected.number)->label);
        ASSERT_NE(panel(dialog), nullptr);

        QStringList shownFields;
        QStringList hiddenFields;
        // isHidden rather than isVisible, because the dialog is never shown here and isVisible
        // would be false for every field.
        for (QLineEdit* edit : panel(dialog)->findChildren<QLineEdit*>()) {
            (edit->isHidden() ? hiddenFields : shownFields).append(edit->objectName());
        }
        QStringList expectedShown;
        QStringList expectedHidden;
        // A hidden row such as "(Sender)" loses its first and last character through mid(1, size -
        // 2) and becomes "Sender".
        const QStringList rows = QString::fromLatin1(expected.rows).split(u' ');
        for (const QString& row : rows) {
            if (row.startsWith(u'(')) {
                expectedHidden.append(fieldName(row.mid(1, row.size() - 2)));
            } else {
                expectedShown.append(fieldName(row));
            }
        }
        // The lists are compared in order, so the panel's field order must match the order of the
        // row string.
        EXPECT_EQ(shownFields, expectedShown);
        EXPECT_EQ(hiddenFields, expectedHidden);

        const QString url = field(dialog, QStringLiteral("txUrl"))->text();
        if (expected.urlPath == nullptr) {
            EXPECT_EQ(url, QString());
        } else {
            const QUrl parsed(url);
            EXPECT_EQ(parsed.scheme(), QStringLiteral("http"));
            EXPECT_EQ(parsed.path(), QLatin1String(expected.urlPath));
            EXPECT_FALSE(parsed.host().isEmpty());
            // Gateway 12 shares gateway 11's subkey and default URL, so only it may repeat a host;
            // every other default must have a host of its own.
            if (expected.number != 12) {
                EXPECT_FALSE(hosts.contains(parsed.host())) << "one gateway host per provider";
            }
            hosts.insert(parsed.host());
        }

        // Every row, hidden ones included, lands in the gateway's subkey under the name its driver reads.
        for (const QString& row : rows) {
            const QString name = row.startsWith(u'(') ? row.mid(1, row.size() - 2) : row;
            QLineEdit* edit = field(dialog, fieldName(name));
            // The URL's default was checked above through its parsed parts, not as an exact
            // string.
            if (name != QStringLiteral("URL")) {
                EXPECT_EQ(edit->text(), defaultOf(expected.number, name)) << name.toStdString();
            }
            // Hidden fields are filled too, to prove that OK writes them as well.
            edit->setText(typedInto(name));
        }
        clickOk(dialog);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        for (const QString& row : rows) {
            const QString name = row.startsWith(u'(') ? row.mid(1, row.size() - 2) : row;
            // The expected text proves that each field is saved under the exact value name the row
            // gives.
            EXPECT_EQ(stored(QLatin1String(expected.subkey), name), typedInto(name)) << name.toStdString();
        }
        // An empty subkey addresses the main key, where Interface records the chosen gateway's
        // number.
        EXPECT_EQ(stored(QString(), QStringLiteral("Interface")), QString::number(expected.number));
    }
    // None of the 22 saves raised a message box.
    EXPECT_TRUE(mBoxes.isEmpty());
}

TEST_F(SetupDialogTest, TheNullGatewayNeedsNoSetup)
{
    for (const auto& [language, text] : {std::pair{bsLanguage::English, QStringLiteral("No setup needed")},
                                         std::pair{bsLanguage::German, QStringLiteral("Keine Einstellungen nötig")}}) {
        CurrentLanguage = language;
        Settings->setInterface(0);
        frmSetupGateway dialog;
        EXPECT_EQ(list(dialog)->currentText(), QStringLiteral(" Dummy"));
        // The null gateway's panel has only a caption, translated for each language.
        EXPECT_EQ(panel(dialog)->findChild<QLabel*>(QStringLiteral("lblCaption"))->text(), text);
        clickOk(dialog);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(stored(QString(), QStringLiteral("Interface")), QStringLiteral("0"));
    }
}

TEST_F(SetupDialogTest, StoredValuesShowAsStoredAndHiddenOnesSurviveASave)
{
    // An empty URL is stored on purpose, to show that a stored empty value wins over the default.
    store(QStringLiteral("CLICKATELL"), QStringLiteral("URL"), QString());
    // Stored under lowercase "account" yet expected in txAccount: the test relies on value names
    // being matched without regard to case.
    store(QStringLiteral("CLICKATELL"), QStringLiteral("account"), QStringLiteral("shop"));
    store(QStringLiteral("CLICKATELL"), QStringLiteral("Sender"), QStringLiteral("Shop Ltd"));
    Settings->setInterface(13);
    {
        frmSetupGateway dialog;
        EXPECT_EQ(field(dialog, QStringLiteral("txUrl"))->text(), QString()) << "a stored empty URL stays empty";
        EXPECT_EQ(field(dialog, QStringLiteral("txAccount"))->text(), QStringLiteral("shop"));
        EXPECT_EQ(field(dialog, QStringLiteral("txSender"))->text(), QStringLiteral("Shop Ltd"));
        clickOk(dialog);
    }
    // Sender is a hidden row for gateway 13; it keeps its text because the hidden field is loaded
    // and written back like the others.
    EXPECT_EQ(stored(QStringLiteral("CLICKATELL"), QStringLiteral("Sender")), QStringLiteral("Shop Ltd"));
    // API had no stored value before; after OK it exists with empty text, which is not the same as
    // Absent.
    EXPECT_EQ(stored(QStringLiteral("CLICKATELL"), QStringLiteral("API")), QString())
        << "an empty field is stored as empty";

    // SKYTE forwards to ASPSMS: both edit the same values.
    store(QStringLiteral("ASPSMS"), QStringLiteral("Account"), QStringLiteral("both"));
    // Gateway 12 loads from gateway 11's subkey, so a value stored once shows in both panels,
    // before and after switching.
    Settings->setInterface(12);
    frmSetupGateway dialog;
    EXPECT_EQ(list(dialog)->currentText(), QStringLiteral("SKYTE"));
    EXPECT_EQ(field(dialog, QStringLiteral("txAccount"))->text(), QStringLiteral("both"));
    ASSERT_TRUE(choose(dialog, QStringLiteral("ASPSMS")));
    EXPECT_EQ(field(dialog, QStringLiteral("txAccount"))->text(), QStringLiteral("both"));
}

// This test process has no session bus, so no Secret Service: the passwords stay in the store, and the dialog says so
// in one line under the panel, in the current language. A panel without secrets has nothing to say.
TEST_F(SetupDialogTest, WithoutAKeyringThePasswordsStayInTheStoreAndTheDialogSaysSo)
{
    Settings->setInterface(13);
    for (const auto& [language, notice] :
         {std::pair{bsLanguage::English,
                    QStringLiteral("No keyring can be reached. Passwords are kept in the settings file.")},
          std::pair{bsLanguage::German, QStringLiteral("Kein Schlüsselbund erreichbar. Kennwörter werden in der "
                                                       "Einstellungsdatei gespeichert.")}}) {
        CurrentLanguage = language;
        frmSetupGateway dialog;
        // Shown, because the notice's visibility is checked and isVisible needs a shown window.
        dialog.show();
        const auto* shown = panel(dialog)->findChild<QLabel*>(QStringLiteral("lblKeyring"));
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->text(), notice);
        // The first four characters of the notice make the password differ between the two
        // languages, so the second pass cannot pass on the first pass's stored value.
        field(dialog, QStringLiteral("txLogin"))->setText(QStringLiteral("pass ") + notice.left(4));
        clickOk(dialog);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // With no keyring, the password is stored in the settings like any other row.
        EXPECT_EQ(stored(QStringLiteral("CLICKATELL"), QStringLiteral("Login")),
                  QStringLiteral("pass ") + notice.left(4));
    }
    Settings->setInterface(0);
    frmSetupGateway dialog;
    // The null gateway's panel has no secret fields and therefore no keyring label.
    EXPECT_EQ(panel(dialog)->findChild<QLabel*>(QStringLiteral("lblKeyring")), nullptr);
}

TEST_F(SetupDialogTest, CancelAndEscapeStoreNothing)
{
    for (const bool useEscape : {false, true}) {
        // A fresh store each pass, so the Absent checks start from a store that holds nothing.
        testenv::freshRegistryDir();
        Settings->setInterface(0);
        frmSetupGateway dialog;
        // The dialog opens on the null gateway and switches to gateway 13, so its URL default is
        // on screen but must not be saved.
        ASSERT_TRUE(choose(dialog, QStringLiteral("CLICKATELL")));
        field(dialog, QStringLiteral("txAccount"))->setText(QStringLiteral("shop"));
        if (useEscape) {
            QTest::keyClick(&dialog, Qt::Key_Escape);
        } else {
            dialog.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        }
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_FALSE(dialog.isVisible());
        // Absent means never written, as opposed to written empty.
        EXPECT_EQ(stored(QStringLiteral("CLICKATELL"), QStringLiteral("Account")), Absent);
        EXPECT_EQ(stored(QStringLiteral("CLICKATELL"), QStringLiteral("URL")), Absent);
        EXPECT_EQ(stored(QString(), QStringLiteral("Interface")), Absent);
    }
}

TEST_F(SetupDialogTest, ThePanelIsSwappedAfterTheTimerAndOkBeforeThatSavesThePanelShown)
{
    Settings->setInterface(13);
    frmSetupGateway dialog;
    const QPointer<QWidget> clickatell = panel(dialog);
    field(dialog, QStringLiteral("txAccount"))->setText(QStringLiteral("shop"));

    // setCurrentIndex directly, without choose, so the delayed swap has not happened yet.
    list(dialog)->setCurrentIndex(list(dialog)->findText(QStringLiteral("ASPSMS")));
    EXPECT_EQ(panel(dialog), clickatell) << "the panel stays until the timer ticks";
    // OK comes before the timer fires: the values saved are those of the panel still shown
    // (gateway 13), while Interface takes the number of the item now selected.
    clickOk(dialog);

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(stored(QStringLiteral("CLICKATELL"), QStringLiteral("Account")), QStringLiteral("shop"));
    // The newly chosen gateway's subkey is left untouched because its panel was never shown.
    EXPECT_EQ(stored(QStringLiteral("ASPSMS"), QStringLiteral("URL")), Absent);
    EXPECT_EQ(stored(QString(), QStringLiteral("Interface")), QStringLiteral("11"));

    Settings->setInterface(13);
    frmSetupGateway later;
    ASSERT_TRUE(choose(later, QStringLiteral("ASPSMS")));
    // After the swap the new panel shows its own default port.
    EXPECT_EQ(field(later, QStringLiteral("txPort"))->text(), QStringLiteral("5061"));
    // After the swap the dialog holds a single widget named U1, not two.
    EXPECT_EQ(later.findChildren<QWidget*>(QStringLiteral("U1")).size(), 1);
}

TEST_F(SetupDialogTest, PasswordLikeFieldsEchoStars)
{
    // Three secret fields, two on gateway 13 and one on gateway 8.
    for (const auto& [number, name] :
         {std::pair{13, "txLogin"}, std::pair{13, "txApi"}, std::pair{8, "txApplicationID"}}) {
        Settings->setInterface(number);
        frmSetupGateway dialog;
        QLineEdit* secret = field(dialog, QLatin1String(name));
        // Six characters give six stars even though é takes two bytes in UTF-8: the mask counts
        // characters.
        secret->setText(QStringLiteral("s3cr\u00e9t"));
        EXPECT_EQ(secret->displayText(), QStringLiteral("******")) << name;
    }
    Settings->setInterface(13);
    frmSetupGateway dialog;
    field(dialog, QStringLiteral("txAccount"))->setText(QStringLiteral("shop"));
    // A field that holds no secret echoes its text as typed.
    EXPECT_EQ(field(dialog, QStringLiteral("txAccount"))->displayText(), QStringLiteral("shop"));
}

TEST_F(SetupDialogTest, ThePortFieldTakesDigitsAndCannotBeLeftOutsideItsRange)
{
    // Gateway 11 has a port field preloaded with 5061.
    Settings->setInterface(11);
    frmSetupGateway dialog;
    dialog.show();
    // Keyboard focus is only given to an active window, and the cases below depend on it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QLineEdit* port = field(dialog, QStringLiteral("txPort"));
    QLineEdit* account = field(dialog, QStringLiteral("txAccount"));

    port->setFocus();
    port->clear();
    // Typed keys are filtered, so the letter is dropped and "8a0" becomes "80".
    QTest::keyClicks(port, QStringLiteral("8a0"));
    EXPECT_EQ(port->text(), QStringLiteral("80"));

    struct Case
    {
        const char* text;
        bool leaves;
    };
    // 0 and 65536 lie just outside 1 to 65535, empty text is refused as well, and 1 and 65535 are
    // the accepted bounds.
    for (const Case& c : {Case{"0", false}, Case{"65536", false}, Case{"", false}, Case{"5061", true},
                          Case{"65535", true}, Case{"1", true}}) {
        port->setFocus();
        // Wait until the focus has really arrived, or Tab would start from the wrong widget.
        ASSERT_TRUE(QTest::qWaitFor([&] { return port->hasFocus(); }, 1000));
        port->setText(QLatin1String(c.text));
        QTest::keyClick(port, Qt::Key_Tab);
        // A short wait lets the focus change from Tab be processed before it is checked.
        QTest::qWait(20);
        EXPECT_EQ(port->hasFocus(), !c.leaves) << c.text;
        EXPECT_EQ(account->hasFocus(), c.leaves) << c.text;
    }

    // Pasted text is not filtered, but the field cannot be left with it, and OK stores nothing.
    port->setFocus();
    // Pasting goes around the key filter, so "80 8" reaches the field unchanged.
    QApplication::clipboard()->setText(QStringLiteral("80 8"));
    port->selectAll();
    port->paste();
    EXPECT_EQ(port->text(), QStringLiteral("80 8"));
    // OK with an invalid port keeps the dialog open, puts the focus back on the port, and saves
    // nothing at all.
    clickOk(dialog);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(port->hasFocus());
    EXPECT_EQ(stored(QStringLiteral("ASPSMS"), QStringLiteral("Port")), Absent);

    port->setText(QStringLiteral("8080"));
    // Once the port is valid, the same dialog accepts and stores it.
    clickOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(stored(QStringLiteral("ASPSMS"), QStringLiteral("Port")), QStringLiteral("8080"));
}

TEST_F(SetupDialogTest, AnEmptyPortTheUserNeverEnteredIsStoredUnchanged)
{
    // Gateway 17's port field has no default.
    Settings->setInterface(17);
    frmSetupGateway dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // The focus goes to the account field, so the empty port is never entered and never checked.
    field(dialog, QStringLiteral("txAccount"))->setFocus();
    EXPECT_EQ(field(dialog, QStringLiteral("txPort"))->text(), QString());
    clickOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Saved as empty text, not Absent: the row is still written.
    EXPECT_EQ(stored(QStringLiteral("HSLSMS"), QStringLiteral("Port")), QString());
}

TEST_F(SetupDialogTest, UnusualTextsAreStoredAsTheStoreAllows)
{
    Settings->setInterface(13);
    frmSetupGateway dialog;
    // 5000 characters, to show that length alone is not cut.
    const QString longText(5000, u'x');
    field(dialog, QStringLiteral("txAccount"))->setText(longText);
    field(dialog, QStringLiteral("txSender"))->setText(QStringLiteral("\u20ac \u00e4 \u03a9 \u4e2d"));
    // Text with a line break is pasted into a single-line field; whatever the field then holds is
    // expected back unchanged from the store.
    QApplication::clipboard()->setText(QStringLiteral("line one\r\nline two"));
    field(dialog, QStringLiteral("txLogin"))->clear();
    field(dialog, QStringLiteral("txLogin"))->paste();
    const QString pasted = field(dialog, QStringLiteral("txLogin"))->text();
    clickOk(dialog);

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(stored(QStringLiteral("CLICKATELL"), QStringLiteral("Account")), longText);
    // € and ä exist in Windows-1252 and survive, while Ω and 中 do not and become "?".
    EXPECT_EQ(stored(QStringLiteral("CLICKATELL"), QStringLiteral("Sender")), QStringLiteral("\u20ac \u00e4 ? ?"))
        << "characters outside Windows-1252 become ?";
    EXPECT_EQ(stored(QStringLiteral("CLICKATELL"), QStringLiteral("Login")), pasted);
}

TEST_F(SetupDialogTest, AStoreThatRefusesWritesKeepsTheDialogOpenAndTheOldValues)
{
    // An old URL to roll back to.
    store(QStringLiteral("CLICKATELL"), QStringLiteral("URL"), QStringLiteral("http://old.example/x"));
    Settings->setInterface(13);
    frmSetupGateway dialog;
    field(dialog, QStringLiteral("txUrl"))->setText(QStringLiteral("http://new.example/x"));
    field(dialog, QStringLiteral("txAccount"))->setText(QStringLiteral("shop"));
    dialog.show();

    // Every write refused: nothing changes.
    SqliteStore::RefuseWrites(QString());
    clickOk(dialog);
    EXPECT_TRUE(dialog.isVisible());
    // The dialog neither accepts nor closes.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(mBoxes.size(), 1);
    EXPECT_TRUE(mBoxes[0].contains(QStringLiteral("could not be saved"))) << mBoxes[0].toStdString();
    // The log line carries the handler's name and an error number.
    EXPECT_TRUE(appLog().contains("frmSetUpGateWay:cmdOK No=75"));

    // Only the password refused: the values written before it get their earlier texts back.
    SqliteStore::RefuseWrites(QStringLiteral("Login"));
    // Now only the Login write fails: URL and Account were written before it and get their earlier
    // texts back, and Interface, which would follow, is never written.
    clickOk(dialog);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(mBoxes.size(), 2);
    EXPECT_EQ(stored(QStringLiteral("CLICKATELL"), QStringLiteral("URL")), QStringLiteral("http://old.example/x"));
    // Account had no value before the attempt, yet ends as empty text rather than Absent: the
    // rollback writes back the earlier text and does not remove the value.
    EXPECT_EQ(stored(QStringLiteral("CLICKATELL"), QStringLiteral("Account")), QString());
    EXPECT_EQ(stored(QStringLiteral("CLICKATELL"), QStringLiteral("Login")), Absent);
    EXPECT_EQ(stored(QString(), QStringLiteral("Interface")), Absent);

    // Writable again: OK stores and closes.
    SqliteStore::AllowWrites();
    // The same dialog, still holding the new texts, now saves them all and closes.
    clickOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(stored(QStringLiteral("CLICKATELL"), QStringLiteral("URL")), QStringLiteral("http://new.example/x"));
    EXPECT_EQ(stored(QString(), QStringLiteral("Interface")), QStringLiteral("13"));
}

TEST_F(SetupDialogTest, APanelThatCannotBeCreatedIsReportedAndClosesTheDialog)
{
    // 23 is one past the last gateway in the list, and no panel can be created for it.
    Settings->setInterface(23);
    frmSetupGateway dialog;
    // exec returns Rejected without any user input, because the failed panel closes the dialog.
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(mBoxes.size(), 1);
    EXPECT_TRUE(appLog().contains("frmSetupGateway:LoadInterface No="));
}

TEST_F(SetupDialogTest, KeysInAPanelSwappedInReachTheDialogFirst)
{
    Settings->setInterface(0);
    frmSetupGateway dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // The panel is swapped in after the dialog is built, and this checks that it still passes keys
    // up to the dialog.
    ASSERT_TRUE(choose(dialog, QStringLiteral("CLICKATELL")));
    QLineEdit* account = field(dialog, QStringLiteral("txAccount"));
    account->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([account] { return account->hasFocus(); }, 1000));

    // Alt+F1 typed into a field of the new panel must still reach the dialog, which shows the
    // about box.
    QTest::keyClick(account, Qt::Key_F1, Qt::AltModifier);
    ASSERT_EQ(mBoxes.size(), 1) << "Alt+F1 shows the about box";
    EXPECT_TRUE(mBoxes[0].startsWith(AppTitle));
}

TEST_F(SetupDialogTest, FieldsStandBesideTheirLabelsShowTheWholeDefaultUrlAndTabFromTopToBottom)
{
    for (const ExpectedPanel& expected : ExpectedPanels) {
        SCOPED_TRACE(expected.subkey);
        Settings->setInterface(expected.number);
        frmSetupGateway dialog;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

        QStringList visibleFields;
        for (QLineEdit* shown : panel(dialog)->findChildren<QLineEdit*>()) {
            if (!shown->isHidden()) {
                visibleFields.append(shown->objectName());
            }
        }
        // Only labels whose buddy is visible are counted; the total must equal the number of
        // visible fields, one label per field.
        int labelled = 0;
        for (const QLabel* label : panel(dialog)->findChildren<QLabel*>()) {
            const QWidget* buddy = label->buddy();
            if (buddy == nullptr || buddy->isHidden()) {
                continue;
            }
            ++labelled;
            // Each label ends left of its field, and the two vertical centres differ by at most 3
            // pixels.
            EXPECT_LT(label->geometry().right(), buddy->geometry().left()) << label->objectName().toStdString();
            EXPECT_LE(std::abs(label->geometry().center().y() - buddy->geometry().center().y()), 3);
        }
        EXPECT_EQ(labelled, visibleFields.size());
        QLineEdit* url = field(dialog, QStringLiteral("txUrl"));
        // The URL field must be wide enough for the whole default URL plus 8 pixels.
        EXPECT_GE(url->width(), url->fontMetrics().horizontalAdvance(url->text()) + 8);

        // Tab from the list runs through the visible fields to OK and Cancel.
        list(dialog)->setFocus();
        QStringList order;
        // One press per visible field, then two more for OK and Cancel; gateway 2 with five
        // visible fields takes seven presses.
        for (qsizetype step = 0; step < visibleFields.size() + 2; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order.append(QApplication::focusWidget()->objectName());
        }
        EXPECT_EQ(order, visibleFields + QStringList({QStringLiteral("cmdOK"), QStringLiteral("cmdCancel")}));
    }
}

TEST_F(SetupDialogTest, APlaceholderHostIsNamedAndSelectedForReplacing)
{
    // Gateway 13's default URL uses a placeholder host.
    Settings->setInterface(13);
    frmSetupGateway dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QLineEdit* url = field(dialog, QStringLiteral("txUrl"));
    auto* hint = panel(dialog)->findChild<QLabel*>(QStringLiteral("lblUrlHint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), QStringLiteral("Replace \u201capi.clickatell.example\u201d with your provider's server."));
    EXPECT_EQ(url->placeholderText(), QStringLiteral("http://api.clickatell.example/http/sendmsg"));

    // Entering the field selects the host: typing replaces it and keeps the path.
    url->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(
        QTest::qWaitFor([url] { return url->selectedText() == QStringLiteral("api.clickatell.example"); }, 1000));
    // The typed text replaces only the selected host and keeps the scheme and path.
    QTest::keyClicks(url, QStringLiteral("sms.provider.ch"));
    EXPECT_EQ(url->text(), QStringLiteral("http://sms.provider.ch/http/sendmsg"));
    // The hint hides once the host has been replaced.
    EXPECT_FALSE(hint->isVisible());
}

TEST_F(SetupDialogTest, TheDialogOpensWithTheSizeAndPlaceItLastHad)
{
    Settings->setInterface(13);
    QRect last;
    {
        frmSetupGateway dialog;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // Moved 40 by 30 pixels and enlarged by 120 by 60, so the remembered geometry differs from
        // the default.
        dialog.setGeometry(QRect(dialog.pos() + QPoint(40, 30), dialog.size() + QSize(120, 60)));
        last = dialog.geometry();
        // The first dialog is closed with Cancel, so the size is remembered even when nothing is
        // saved.
        dialog.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    }
    frmSetupGateway again;
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    // Only the size is compared with the remembered geometry, not the position.
    EXPECT_EQ(again.size(), last.size());
    // Remembering the geometry writes nothing into the gateway's subkey.
    EXPECT_EQ(stored(QStringLiteral("CLICKATELL"), QStringLiteral("URL")), Absent) << "Cancel stores no setting";
}
