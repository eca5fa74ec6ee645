#pragma once
// The send dialog: recipient with the number it sends under it, message with its character count, one button per
// stored template, OK and Cancel. It is opened without a modal loop; OK checks the input, sends through the current
// gateway, logs the send, shows the outcome and closes, whether the send succeeded or not. While a send runs the
// dialog stays open: the user's close (Esc, Cancel, the close box) cancels the wait for the gateway, and the send's
// end closes it; a close from the program is refused.

#include <QDialog>

namespace bsHelper {
struct PhoneLink;
struct RecipientCheck;
} // namespace bsHelper

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class frmSMSSender : public QDialog
{
    Q_OBJECT

public:
    // The open dialog, created when there is none.
    static frmSMSSender* Load();

    // Shows the dialog (again) and makes it the active window.
    void ShowDialog();
    // Shows the dialog filled in from a phone link: its first recipient, and its text cut to the limit with a notice.
    // A link without a number that can be sent is refused as OK would refuse it.
    void ShowLink(const bsHelper::PhoneLink& link);
    // Shows the dialog with the text the user selected last as recipient, read once the dialog may read it. Text that
    // is no number that can be sent leaves the recipient empty, without a refusal.
    void ShowSelection();
    QLineEdit* txRecipient() const { return mTxRecipient; }
    QLineEdit* txMessage() const { return mTxMessage; }
    // True from the moment a message is handed to the gateway until the dialog closes.
    bool IsBusy() const { return mBolBusy; }

    void done(int result) override;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    explicit frmSMSSender(QWidget* parent = nullptr);

    void CreateControls();
    void Form_Load();
    void AddTemplateButtons();
    void GrowToFitBottom();
    void Form_Activate();
    // Puts the focus into the recipient while it is empty, else into the message.
    void FocusInput();
    // Reads the selected text into the recipient.
    void TakeSelection();
    // The recipient as typed, checked with the country code setting.
    bsHelper::RecipientCheck CheckedRecipient() const;
    // Shows under the recipient the number as it will be sent, or why it cannot be.
    void txRecipient_Change();
    void cmdTemplate_Click(qint32 index);
    // The count of characters that go out, under the limit.
    void ShowCount();
    // Says that text beyond the limit was left out, until the next edit.
    void ShowShortened();
    void cmdOK_Click();
    // Shows the message that refuses the input and puts the focus into the field it names.
    void RefuseInput(const QString& message, QLineEdit* field);
    // The send itself, from the wait cursor to the outcome box.
    void SendMessage(const QString& recipient, const QString& text);
    // Ends the running send's wait for the gateway.
    void CancelSend();

    QPushButton* mCmdTemplatePrototype;
    QFrame* picBottom;
    QFrame* Line1;
    QLabel* lblRecipient;
    QLineEdit* mTxRecipient;
    QLabel* lblNumberPreview;
    QLabel* lblMessage;
    QLineEdit* mTxMessage;
    QLabel* lblCount;
    QLabel* lblShortened;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    int mRunningTop = 0;
    bool mBolBusy = false;
    // The edit under way had text left out.
    bool mBolCut = false;
    // The field named by the last refusal, until the dialog is active again after its box.
    QLineEdit* mRefusedField = nullptr;
    // How many recipients the link that filled the recipient named, until the recipient is edited.
    qsizetype mLinkRecipients = 0;
    // The selected text is to be read when the dialog is next active.
    bool mBolSelectionWanted = false;
};
