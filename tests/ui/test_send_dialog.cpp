// The send dialog driven through its real widgets, offscreen, against a fake gateway.

#include "core/gateways/iSMSGateWay.h"
#include "core/services/bsLanguage.h"
#include "gui/widgets/DialogHelpers.h"
#include "gui/windows/clsTextTemplates.h"
#include "support/ProgramFixture.h"
#include "support/Screenshot.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>

namespace {

// Drives the SMS send dialog through its real widgets, offscreen, and checks its layout, its input
// checks, what reaches a fake gateway, the log line and how the dialog closes. Stored values such
// as templates (written here under the template registry key) or settings (through store) are
// written before openDialog, because the dialog is built from them when it loads. openDialog
// starts the program only when no main window exists, then loads, shows and activates the dialog.
// The tests read message boxes from the fixture's mBoxes or boxTexts, requests from the fake
// server, and outcomes from smsLog. Flushing deferred deletes after a close lets a QPointer show
// whether the dialog was really destroyed.
void storeTemplate(int number, const QString& text)
{
    varnok::reg_SaveSettingString(clsTextTemplates::Key(), QString::number(number), text);
}

// Each test gets its own mServer, but a dialog only sends to it after useFakeGateway(mServer);
// tests that skip that call send somewhere else.
class SendDialogTest : public ProgramFixture
{
protected:
    // Starting only when there is no main window keeps a program that the test started itself, as
    // at 632, running. A loop that has closed the main window (505) gets a fresh start here.
    frmSMSSender* openDialog()
    {
        if (!mainWindow()) {
            start();
        }
        frmSMSSender* dialog = frmSMSSender::Load();
        dialog->ShowDialog();
        // Offscreen, no window becomes active by itself, and a widget in an inactive window never
        // reports hasFocus, so the focus checks depend on this call.
        QApplication::setActiveWindow(dialog);
        return dialog;
    }

    // Looks up the name anywhere under the dialog and returns null when no button has it.
    static QPushButton* button(QWidget* dialog, const QString& name) { return dialog->findChild<QPushButton*>(name); }

    // Only visible buttons named "cmdTemplate(...)" count. They come back in findChildren order,
    // and the tests read that order as template order (buttons[0] is template 2 at 444).
    static QList<QPushButton*> templateButtons(QWidget* dialog)
    {
        QList<QPushButton*> buttons;
        for (QPushButton* found : dialog->findChildren<QPushButton*>()) {
            if (found->objectName().startsWith(QStringLiteral("cmdTemplate(")) && found->isVisible()) {
                buttons.append(found);
            }
        }
        return buttons;
    }

    // Replaces both fields outright with setText. There are no key events, so no per-key typing
    // behaviour is exercised.
    void type(frmSMSSender* dialog, const QString& recipient, const QString& text)
    {
        dialog->txRecipient()->setText(recipient);
        dialog->txMessage()->setText(text);
    }

    // Tests that need a server of their own per loop pass (805) make a local one instead.
    FakeServer mServer;
};

} // namespace

// Layout values are written as a number over 15. For example, picBottom sits at 90/15 = 6 and the
// dialog measures 8490/15 × 2280/15 = 566 × 152 pixels when no template exists.
TEST_F(SendDialogTest, WithoutTemplatesTheBottomPanelMovesUp)
{
    frmSMSSender* dialog = openDialog();
    EXPECT_TRUE(templateButtons(dialog).isEmpty());
    EXPECT_EQ(dialog->findChild<QFrame*>(QStringLiteral("picBottom"))->y(), 90 / 15);
    EXPECT_EQ(dialog->size(), QSize(8490 / 15, 2280 / 15));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Send an SMS"));
    EXPECT_EQ(button(dialog, QStringLiteral("cmdCancel"))->text(), QStringLiteral("&Cancel"));
    EXPECT_EQ(dialog->txRecipient()->maxLength(), 30);
}

// Templates 2 and 5 are stored, with 3 and 4 left empty, so exactly two buttons appear.
TEST_F(SendDialogTest, StoredTemplatesGetAButtonEachInOrderAndAClickInsertsTheWholeText)
{
    const QString longText = QStringLiteral("Please call me back as soon as you can, the meeting about the new offices "
                                            "has moved to Thursday afternoon at three o'clock sharp");
    storeTemplate(2, QStringLiteral("On my way"));
    storeTemplate(5, longText);
    frmSMSSender* dialog = openDialog();

    const QList<QPushButton*> buttons = templateButtons(dialog);
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[0]->objectName(), QStringLiteral("cmdTemplate(2)"));
    // The buttons stack 30 pixels apart (6, then 540/15 = 36), and the bottom panel moves down to
    // 990/15 = 66.
    EXPECT_EQ(buttons[0]->y(), 90 / 15);
    EXPECT_EQ(buttons[1]->y(), 540 / 15);
    EXPECT_EQ(buttons[0]->text(), QStringLiteral("On my way"));
    EXPECT_EQ(buttons[0]->toolTip(), QStringLiteral("Select a template"));
    // A text too wide for its button ends in an ellipsis (U+2026), and what comes before it must
    // be the start of the template.
    EXPECT_TRUE(buttons[1]->text().endsWith(QChar(0x2026)));
    EXPECT_TRUE(longText.startsWith(buttons[1]->text().chopped(1)));
    EXPECT_LT(buttons[1]->fontMetrics().horizontalAdvance(buttons[1]->text()), buttons[1]->width());
    EXPECT_EQ(dialog->findChild<QFrame*>(QStringLiteral("picBottom"))->y(), 990 / 15);
    // The dialog grew for the panel.
    EXPECT_GT(dialog->height(), 2280 / 15);

    // The click replaces the typed text rather than appending to it. longText is shorter than 160,
    // so left(160) is the whole of it.
    dialog->txMessage()->setText(QStringLiteral("typed"));
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    EXPECT_EQ(dialog->txMessage()->text(), longText.left(160));
}

// Runs once per stored Language value: "2" expects the English notice and "1" the German one.
TEST_F(SendDialogTest, TheCountShowsWhatGoesOutAndSaysWhenAnInsertionWasShortened)
{
    storeTemplate(1, QString(170, u't'));
    storeTemplate(2, QStringLiteral("Call me"));
    for (const auto& [language, shortened] :
         {std::pair{QStringLiteral("2"), QStringLiteral("Shortened to 160 characters.")},
          std::pair{QStringLiteral("1"), QStringLiteral("Auf 160 Zeichen gek\u00fcrzt.")}}) {
        store(QStringLiteral("Language"), language);
        frmSMSSender* dialog = openDialog();
        QLineEdit* message = dialog->txMessage();
        auto* count = dialog->findChild<QLabel*>(QStringLiteral("lblCount"));
        auto* notice = dialog->findChild<QLabel*>(QStringLiteral("lblShortened"));
        EXPECT_EQ(count->text(), QStringLiteral("0 / 160"));
        EXPECT_FALSE(notice->isVisible());

        // Typed: counted as it goes out, a decomposed accent once.
        QTest::keyClicks(message, QStringLiteral("Caf"));
        // "e" followed by the combining acute is two code units, yet "Café" counts as 4 because
        // the text is counted as it goes out.
        message->insert(QStringLiteral("e\u0301"));
        EXPECT_EQ(count->text(), QStringLiteral("4 / 160"));
        EXPECT_FALSE(notice->isVisible());

        // A paste longer than what is left keeps the text around it and says it was shortened.
        message->setText(QString(150, u'a') + QStringLiteral("zz"));
        message->setCursorPosition(150);
        QGuiApplication::clipboard()->setText(QString(20, u'b'));
        message->paste();
        EXPECT_EQ(message->text(), QString(150, u'a') + QString(8, u'b') + QStringLiteral("zz"));
        EXPECT_EQ(count->text(), QStringLiteral("160 / 160"));
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(notice->text(), shortened);
        // Beside the count, clear of it and of the buttons.
        EXPECT_GT(notice->x(), count->geometry().right() + 4);
        EXPECT_LT(notice->geometry().right(), dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->x());
        // Any edit after the shortening hides the notice again.
        QTest::keyClick(message, Qt::Key_Backspace);
        EXPECT_FALSE(notice->isVisible());

        // A template longer than 160 characters, the same.
        QTest::mouseClick(templateButtons(dialog)[0], Qt::LeftButton);
        EXPECT_EQ(message->text(), QString(160, u't'));
        EXPECT_TRUE(notice->isVisible());
        QTest::mouseClick(templateButtons(dialog)[1], Qt::LeftButton);
        EXPECT_EQ(count->text(), QStringLiteral("7 / 160"));
        // Closing the dialog and the main window and flushing their deletion makes the next pass
        // start the program again, so it reads the newly stored Language.
        dialog->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mainWindow()->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(SendDialogTest, FitTextToWidthKeepsATextThatFits)
{
    QPushButton button;
    // A width of 8000 fits "short", which comes back unchanged. At 300 the longer text is cut and
    // ends in the ellipsis.
    EXPECT_EQ(bsHelper::FitTextToWidth(&button, QStringLiteral("short"), 8000), QStringLiteral("short"));
    EXPECT_EQ(bsHelper::FitTextToWidth(&button, QStringLiteral("a rather long text"), 300).right(1),
              QString(QChar(0x2026)));
}

TEST_F(SendDialogTest, TheFocusGoesToTheFirstFieldThatNeedsTyping)
{
    frmSMSSender* dialog = openDialog();
    // Focus lands after events are processed, hence the wait of up to 2000 ms instead of an
    // immediate check.
    EXPECT_TRUE(QTest::qWaitFor([dialog] { return dialog->txRecipient()->hasFocus(); }, 2000));
    dialog->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Opened by the capture with a recipient already filled.
    frmSMSSender* prefilled = frmSMSSender::Load();
    prefilled->txRecipient()->setText(QStringLiteral("0170 1234567"));
    prefilled->ShowDialog();
    QApplication::setActiveWindow(prefilled);
    EXPECT_TRUE(QTest::qWaitFor([prefilled] { return prefilled->txMessage()->hasFocus(); }, 2000));
}

TEST_F(SendDialogTest, BadInputIsRefusedWithItsMessageAndNothingIsSent)
{
    useFakeGateway(mServer);
    frmSMSSender* dialog = openDialog();
    // The box takes the activation while it shows, and the dialog gets it back when the box closes.
    QWidget box;
    box.show();
    mOnBox = [&box](const QString&) { QApplication::setActiveWindow(&box); };
    struct Case
    {
        QString recipient;
        QString text;
        QString message;
        // A member-function pointer picks, per case, the field that must hold focus after the
        // refusal.
        QLineEdit* (frmSMSSender::*field)() const;
    };
    // The first two cases show the text is checked before the recipient, since an empty recipient
    // with no text still gets "No text!". The last four are refused as numbers: letters only,
    // letters and digits, empty, and only blanks and a dash.
    const Case cases[] = {
        {QString(), QString(), QStringLiteral("No text!"), &frmSMSSender::txMessage},
        {QStringLiteral("0170 1234567"), QString(), QStringLiteral("No text!"), &frmSMSSender::txMessage},
        {QStringLiteral("Hello you"), QStringLiteral("Hi"), QStringLiteral("Not a valid number!"),
         &frmSMSSender::txRecipient},
        {QStringLiteral("Hallo Testabcdef"), QStringLiteral("Hi"), QStringLiteral("Not a valid number!"),
         &frmSMSSender::txRecipient},
        {QString(), QStringLiteral("Hi"), QStringLiteral("Not a valid number!"), &frmSMSSender::txRecipient},
        {QStringLiteral("  -  "), QStringLiteral("Hi"), QStringLiteral("Not a valid number!"),
         &frmSMSSender::txRecipient},
    };
    for (const Case& test : cases) {
        mBoxes.clear();
        type(dialog, test.recipient, test.text);
        QTest::keyClick(dialog->txMessage(), Qt::Key_Return);
        QApplication::setActiveWindow(dialog);
        ASSERT_EQ(mBoxes.size(), 1);
        EXPECT_EQ(mBoxes[0].text, test.message);
        EXPECT_EQ(mBoxes[0].icon, bsHelper::BoxIcon::Error);
        EXPECT_TRUE((dialog->*test.field)()->hasFocus()) << test.message.toStdString();
        EXPECT_TRUE(dialog->isVisible());
    }
    // No case reached the server or wrote a log line.
    EXPECT_EQ(mServer.connectionCount(), 0);
    EXPECT_TRUE(smsLog().isEmpty());
}

TEST_F(SendDialogTest, ATextTheCodePageCannotCarryIsRefusedNamingItsCharacters)
{
    useFakeGateway(mServer);
    struct Case
    {
        QString text;
        QString refusal;
    };
    // Each refused character is listed as "char (U+hex)", separated by ", ". The emoji is two
    // UTF-16 units but is named once, as U+1F600.
    const Case cases[] = {
        {QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442"),
         QStringLiteral("\u041f (U+041F), \u0440 (U+0440), \u0438 (U+0438), \u0432 (U+0432), \u0435 (U+0435), "
                        "\u0442 (U+0442)")},
        {QStringLiteral("\u4f60\u597d"), QStringLiteral("\u4f60 (U+4F60), \u597d (U+597D)")},
        {QStringLiteral("Hi \U0001F600"), QStringLiteral("\U0001F600 (U+1F600)")},
    };
    frmSMSSender* dialog = openDialog();
    for (const Case& test : cases) {
        mBoxes.clear();
        type(dialog, QStringLiteral("0170 1234567"), test.text);
        QTest::keyClick(dialog->txMessage(), Qt::Key_Return);
        ASSERT_EQ(mBoxes.size(), 1);
        EXPECT_EQ(mBoxes[0].text, QStringLiteral("These characters cannot be sent in an SMS: ") + test.refusal);
        EXPECT_EQ(mBoxes[0].icon, bsHelper::BoxIcon::Error);
        EXPECT_TRUE(dialog->txMessage()->hasFocus());
        EXPECT_TRUE(dialog->isVisible());
    }
    EXPECT_EQ(mServer.connectionCount(), 0);

    // An accent typed as a separate mark goes out as the composed character.
    type(dialog, QStringLiteral("079 123 45 67"), QStringLiteral("Caf\u0065\u0301"));
    QTest::keyClick(dialog->txMessage(), Qt::Key_Return);
    ASSERT_EQ(mServer.connectionCount(), 1);
    EXPECT_TRUE(mServer.requests()[0].contains("&text=Caf%E9 HTTP/1.0")) << mServer.requests()[0].toStdString();
    EXPECT_TRUE(smsLog().contains(QStringLiteral("\tCaf\u00e9\tTrue\t")));
}

TEST_F(SendDialogTest, ASendGoesOutNormalisedIsLoggedShownAndClosesTheDialog)
{
    useFakeGateway(mServer);
    QPointer<frmSMSSender> dialog = openDialog();
    // "079 123 45 67" goes out as 41791234567 but is logged as 0041791234567.
    type(dialog, QStringLiteral("079 123 45 67"), QStringLiteral("Meeting moved"));
    QTest::keyClick(dialog->txMessage(), Qt::Key_Return);
    // Flushing deferred deletes lets 624 see that the dialog was destroyed after its success box.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_EQ(mServer.connectionCount(), 1);
    EXPECT_TRUE(mServer.requests()[0].contains("to=41791234567&"));
    ASSERT_EQ(mBoxes.size(), 1);
    EXPECT_EQ(mBoxes[0].icon, bsHelper::BoxIcon::Information);
    EXPECT_TRUE(mBoxes[0].text.endsWith(QStringLiteral("ID: 77")));
    EXPECT_TRUE(smsLog().contains(QStringLiteral("\t0041791234567\tMeeting moved\tTrue\t")));
    EXPECT_FALSE(dialog);
    // Nothing is left on the override cursor stack once the send ends.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The line under the recipient follows the typing; OK sends exactly when it shows a number.
TEST_F(SendDialogTest, UnderTheRecipientStandsTheNumberAsSentOrWhyNotAndOKFollowsIt)
{
    useFakeGateway(mServer);
    start();
    struct Case
    {
        qint32 language;
        const char* countryCode;
        const char* typed;
        QString preview;
        // A part of the request when the number goes out; null when OK refuses it.
        const char* sentTo;
    };
    // With country code "000" only a number typed in international form is accepted; a national
    // one gets a hint to set the code first. A single digit is too few digits for the country.
    const Case cases[] = {
        {bsLanguage::English, "0041", "079 123 45 67", QStringLiteral("+41 79 123 45 67"), "&to=41791234567&"},
        {bsLanguage::German, "0041", "079 123 45 67", QStringLiteral("+41 79 123 45 67"), "&to=41791234567&"},
        {bsLanguage::English, "0041", "+41791234567", QStringLiteral("+41 79 123 45 67"), "&to=41791234567&"},
        {bsLanguage::German, "000", "+49 170 1234567", QStringLiteral("+49 170 1234567"), "&to=491701234567&"},
        {bsLanguage::English, "0041", "1", QStringLiteral("Too few digits for a number of this country"), nullptr},
        {bsLanguage::German, "0041", "1", QStringLiteral("Zu wenige Ziffern f\u00fcr eine Rufnummer dieses Landes"),
         nullptr},
        {bsLanguage::English, "000", "0170 1234567", QStringLiteral("Enter your country code in the main window first"),
         nullptr},
        {bsLanguage::German, "000", "0170 1234567",
         QStringLiteral("Bitte zuerst im Hauptfenster die Landesvorwahl eintragen"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.countryCode) + " " + c.typed + " in language " + std::to_string(c.language));
        CurrentLanguage = c.language;
        Settings->setCountryCode(QLatin1String(c.countryCode));
        mBoxes.clear();
        const int sentBefore = mServer.connectionCount();
        // A refused case leaves its dialog open, and Load returns that same dialog (see 736). That
        // is why 662 clears the recipient before typing.
        QPointer<frmSMSSender> dialog = openDialog();
        dialog->txRecipient()->clear();
        QTest::keyClicks(dialog->txRecipient(), QLatin1String(c.typed));
        dialog->txMessage()->setText(QStringLiteral("Hi"));
        const QLabel* preview = dialog->findChild<QLabel*>(QStringLiteral("lblNumberPreview"));
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->text(), c.preview);
        // The longest preview texts, in German, must still fit without clipping any control.
        EXPECT_EQ(testenv::ClippedControls(dialog).join(QStringLiteral("; ")).toStdString(), "");

        QTest::keyClick(dialog->txMessage(), Qt::Key_Return);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(mBoxes.size(), 1);
        if (c.sentTo != nullptr) {
            ASSERT_EQ(mServer.connectionCount(), sentBefore + 1);
            EXPECT_TRUE(mServer.requests().last().contains(c.sentTo)) << mServer.requests().last().toStdString();
            EXPECT_FALSE(dialog);
        } else {
            EXPECT_EQ(mBoxes[0].text, c.language == bsLanguage::German
                                          ? QStringLiteral("Keine g\u00fcltige Mobilrufnummer!")
                                          : QStringLiteral("Not a valid number!"));
            EXPECT_EQ(mServer.connectionCount(), sentBefore);
            EXPECT_TRUE(dialog && dialog->isVisible());
        }
    }
    // Only the four cases with a sentTo send, and each logs one "\tHi\tTrue\t" line.
    EXPECT_EQ(smsLog().count(QStringLiteral("\tHi\tTrue\t")), 4);
}

TEST_F(SendDialogTest, AFailedSendIsLoggedShownAsAnErrorAndStillCloses)
{
    // No fake gateway is set up here, so the send fails. It is still logged, with False and the
    // error text, because LogSMS is "1".
    store(QStringLiteral("LogSMS"), QStringLiteral("1"));
    QPointer<frmSMSSender> dialog = openDialog();
    type(dialog, QStringLiteral("0041 79 123 45 67"), QStringLiteral("Hi"));
    QTest::mouseClick(button(dialog, QStringLiteral("cmdOK")), Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Sorry, cannot send any SMS!")});
    EXPECT_EQ(mBoxes[0].icon, bsHelper::BoxIcon::Error);
    EXPECT_TRUE(smsLog().contains(QStringLiteral("\t0041791234567\tHi\tFalse\tSorry, cannot send any SMS!")));
    EXPECT_FALSE(dialog);
}

TEST_F(SendDialogTest, CancelAndEscapeCloseWithoutSending)
{
    // Esc is pressed in the message field and Cancel is clicked; neither shows a box (715).
    for (const bool escape : {false, true}) {
        QPointer<frmSMSSender> dialog = openDialog();
        type(dialog, QStringLiteral("0170 1234567"), QStringLiteral("Hi"));
        if (escape) {
            QTest::keyClick(dialog->txMessage(), Qt::Key_Escape);
        } else {
            QTest::mouseClick(button(dialog, QStringLiteral("cmdCancel")), Qt::LeftButton);
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(dialog);
    }
    EXPECT_TRUE(mBoxes.isEmpty());
}

// While the gateway is slow to answer, the user goes on clicking: nothing may send twice, and a close from the
// program (not the user's Esc, Cancel or close box) neither closes the dialog nor loses the log line.
TEST_F(SendDialogTest, DuringASendTheDialogRefusesASecondSendAndACloseFromTheProgram)
{
    useFakeGateway(mServer);
    // The 800 ms answer delay keeps the send running when the 200 ms timer fires inside it.
    mServer.setAnswerDelay(std::chrono::milliseconds(800));
    QPointer<frmSMSSender> dialog = openDialog();
    type(dialog, QStringLiteral("079 123 45 67"), QStringLiteral("Slow one"));

    bool busySeen = false;
    // The dialog is the timer's context, so the callback is dropped if the dialog is already gone.
    QTimer::singleShot(200, dialog, [&] {
        busySeen = dialog->IsBusy();
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QTest::keyClick(dialog->txMessage(), Qt::Key_Return);
        QTest::mouseClick(button(dialog, QStringLiteral("cmdOK")), Qt::LeftButton);
        // Return, OK, close() and the main window's button all arrive during the send. Afterwards
        // the counts at 746 to 748 must each still be one.
        dialog->close();
        // "Send SMS manually" finds the same dialog.
        QTest::mouseClick(mainWindow()->findChild<QPushButton*>(QStringLiteral("cmdSendSMS")), Qt::LeftButton);
        EXPECT_EQ(frmSMSSender::Load(), dialog.data());
        // A second start asking for the window.
        bsMain::ActivatePrevInstance(AppTitle);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog && dialog->isVisible());
    });
    QTest::mouseClick(button(dialog, QStringLiteral("cmdOK")), Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(busySeen);
    EXPECT_EQ(mServer.connectionCount(), 1);
    EXPECT_EQ(mBoxes.size(), 1);
    EXPECT_EQ(smsLog().count(QStringLiteral("Slow one")), 1);
    EXPECT_FALSE(dialog);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The user stops waiting for a gateway that never answers: the send ends at once, under the program's own limits,
// is logged as not confirmed, and the dialog says so and closes once its send handler is done with it.
TEST_F(SendDialogTest, EscCancelAndTheCloseBoxDuringASendEndTheWaitAtOnce)
{
    useFakeGateway(mServer);
    // The silent server never answers, so only the user's stop can end the send. 783 checks that
    // it ends within 5000 ms.
    mServer.setBehaviour(FakeServer::Behaviour::Silent);
    struct Case
    {
        const char* name;
        std::function<void(frmSMSSender*)> close;
    };
    const Case cases[] = {
        {"Esc", [](frmSMSSender* dialog) { QTest::keyClick(dialog->txMessage(), Qt::Key_Escape); }},
        {"Cancel",
         [](frmSMSSender* dialog) { QTest::mouseClick(button(dialog, QStringLiteral("cmdCancel")), Qt::LeftButton); }},
        {"close box", [](frmSMSSender* dialog) { EXPECT_FALSE(closeByUser(dialog)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mBoxes.clear();
        QPointer<frmSMSSender> dialog = openDialog();
        const QString text = QStringLiteral("Stopped by ") + QLatin1String(c.name);
        type(dialog, QStringLiteral("079 123 45 67"), text);
        bool openWithItsBox = false;
        // Records whether the dialog was still visible while its cancellation box showed.
        mOnBox = [&dialog, &openWithItsBox](const QString&) { openWithItsBox = dialog && dialog->isVisible(); };
        // The close runs as soon as the request reaches the server, with the dialog as context, so
        // the send is truly waiting.
        QObject::connect(&mServer, &FakeServer::requestArrived, dialog, [&dialog, &c] { c.close(dialog); });

        QElapsedTimer elapsed;
        elapsed.start();
        QTest::mouseClick(button(dialog, QStringLiteral("cmdOK")), Qt::LeftButton);
        EXPECT_LT(elapsed.elapsed(), 5000);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral(
                                  "The message was cancelled while waiting for the gateway. The provider may still "
                                  "deliver it.")});
        EXPECT_TRUE(openWithItsBox);
        EXPECT_TRUE(smsLog().endsWith(QStringLiteral("\t0041791234567\t") + text +
                                      QStringLiteral("\tFalse\tcancelled while waiting for the gateway\r\n")))
            << smsLog().toStdString();
        EXPECT_FALSE(dialog);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // Each of the three cases opened one connection, and within 5 s the server sees all three
    // closed.
    EXPECT_EQ(mServer.connectionCount(), 3);
    EXPECT_TRUE(QTest::qWaitFor([this] { return mServer.closedCount() == 3; }, 5000));
    // The last mOnBox captured this loop's locals by reference, so it is cleared before they are
    // gone.
    mOnBox = nullptr;
}

// The program asked to end while a send waits: it ends cleanly, but only after the send is logged.
TEST_F(SendDialogTest, AQuitOrTheEndOfTheSessionDuringASendWaitsForItsLogLine)
{
    // One pass closes the main window as the user would, answering Yes to its box; the other
    // raises SIGTERM. Each pass uses its own server, and the app log is enabled.
    for (const bool bySignal : {false, true}) {
        FakeServer server;
        useFakeGateway(server);
        server.setAnswerDelay(std::chrono::milliseconds(600));
        store(QStringLiteral("Log"), QStringLiteral("1"));
        const qsizetype stopsBefore = appLog().count(QStringLiteral("Stop Pelmora"));
        // The main window is started here, so openDialog on the next line reuses it instead of
        // starting again.
        QPointer<frmMain> window = start();
        QPointer<frmSMSSender> dialog = openDialog();
        type(dialog, QStringLiteral("079 123 45 67"), bySignal ? QStringLiteral("Signal") : QStringLiteral("Quit"));

        QTimer::singleShot(200, dialog, [&] {
            if (bySignal) {
                std::raise(SIGTERM);
                QTest::qWait(50);
            } else {
                mAnswer = bsHelper::BoxAnswer::Yes;
                // The close is refused for now because a send is running; the window ends only
                // after the send.
                EXPECT_FALSE(closeByUser(window));
            }
            // Nothing is released while the gateway still works.
            EXPECT_TRUE(window && Settings && Gateway);
        });
        QTest::mouseClick(button(dialog, QStringLiteral("cmdOK")), Qt::LeftButton);
        // The program ending destroys the window; waiting for that covers the delayed answer and
        // the shutdown.
        EXPECT_TRUE(QTest::qWaitFor([&window] { return !window; }, 5000));

        EXPECT_FALSE(Settings);
        EXPECT_EQ(server.connectionCount(), 1);
        EXPECT_EQ(smsLog().count(bySignal ? QStringLiteral("\tSignal\tTrue\t") : QStringLiteral("\tQuit\tTrue\t")), 1);
        const QString log = appLog();
        // Exactly one "Stop Pelmora" is added per pass, and the app log ends with "*END*" and
        // CRLF.
        EXPECT_EQ(log.count(QStringLiteral("Stop Pelmora")), stopsBefore + 1);
        EXPECT_TRUE(log.endsWith(QStringLiteral("*END*\r\n")));
    }
}
