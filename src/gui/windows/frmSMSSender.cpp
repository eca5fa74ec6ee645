/*
 * Runs the single send dialog: a recipient field with a live number preview, a message field held
 * to 160 characters with a count, and one button per stored template above them. Load creates the
 * dialog on first use and hands back the same window until it closes, since it deletes itself at
 * that point. ShowLink, ShowSelection and the main window's captures fill it. cmdOK_Click checks
 * the text and the recipient and sends through the current gateway. mBolBusy marks a running send,
 * so that Esc, Cancel and the close box cancel the send instead of closing the dialog.
 */
#include "gui/windows/frmSMSSender.h"

#include "core/gateways/iSMSGateWay.h"
#include "core/platform/IgnoreErrors.h"
#include "core/program/SendAndLog.h"
#include "core/services/MessageBox.h"
#include "core/services/MessageText.h"
#include "core/services/RecipientCheck.h"
#include "core/services/bsLanguage.h"
#include "core/services/bsLogFile.h"
#include "core/services/clsSettings.h"
#include "core/services/globals.h"
#include "core/transport/PhoneLink.h"
#include "gui/capture/SelectedText.h"
#include "gui/widgets/CatalogueText.h"
#include "gui/widgets/CurrentGateway.h"
#include "gui/widgets/CuttingValidator.h"
#include "gui/widgets/DialogHelpers.h"
#include "gui/widgets/ForegroundWindow.h"
#include "gui/widgets/ProgramIcon.h"
#include "gui/widgets/Twips.h"
#include "gui/widgets/TypingLimit.h"
#include "gui/widgets/WindowFont.h"
#include "gui/widgets/bsInput.h"
#include "gui/windows/clsTextTemplates.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

#include <utility>

namespace {

// Layout in twips.
constexpr int ClientWidth = 8490;
constexpr int ClientHeight = 2280;
constexpr int TemplateLeft = 0;
constexpr int TemplateTop = 90;
constexpr int TemplateWidth = 8475;
constexpr int TemplateHeight = 375;
constexpr int BottomHeight = 1980;
// Height added at each step while GrowToFitBottom looks for a size that holds everything.
constexpr int GrowStep = 50;

// The longest message the dialog sends; typed text, templates and link bodies are all cut to this
// length.
constexpr int MessageLength = 160;

// Message numbers.
constexpr qint32 NotAValidNumber = 70;
constexpr qint32 NoText = 71;
constexpr qint32 Shortened = 79;
constexpr qint32 CancelledMayStillArrive = 91;
constexpr qint32 FirstOfLinkRecipients = 120;

QPointer<frmSMSSender>& openDialog()
{
    // QPointer clears itself when the dialog deletes itself on close, so the next Load builds a
    // fresh dialog.
    static QPointer<frmSMSSender> dialog;
    return dialog;
}

int textWidthTwips(const QFontMetrics& metrics, const QString& text)
{
    // Turns a pixel width into twips so it can be compared with the twips layout constants.
    return metrics.horizontalAdvance(text) * ui::TwipsPerPixel;
}

} // namespace

frmSMSSender* frmSMSSender::Load()
{
    if (!openDialog()) {
        // Created with no parent, so it is a top-level window of its own.
        openDialog() = new frmSMSSender;
    }
    return openDialog();
}

frmSMSSender::frmSMSSender(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmSMSSender"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The program ends with its main window, never with this dialog.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(ui::WindowFont(9.75));
    setWindowIcon(ui::ProgramIcon());
    setWindowTitle(QStringLiteral("Send SMS"));
    CreateControls();
    Form_Load();
    bsInput::InstallKeyPreview(this);
}

void frmSMSSender::CreateControls()
{
    using ui::TwipsRect;
    // Never shown; it only lends its geometry to each template button.
    mCmdTemplatePrototype = new QPushButton(QStringLiteral("Template"), this);
    mCmdTemplatePrototype->setGeometry(TwipsRect(TemplateLeft, TemplateTop, TemplateWidth, TemplateHeight));
    mCmdTemplatePrototype->hide();

    picBottom = new QFrame(this);
    picBottom->setObjectName(QStringLiteral("picBottom"));
    // Everything below the templates sits in picBottom, so Form_Load can move it all at once to
    // just under the last button.
    picBottom->setGeometry(TwipsRect(0, 495, 8475, BottomHeight));
    Line1 = new QFrame(picBottom);
    Line1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Line1->setGeometry(TwipsRect(0, 90, 8475, 30));

    lblRecipient = new QLabel(QStringLiteral("Recipient"), picBottom);
    lblRecipient->setObjectName(QStringLiteral("lblRecipient"));
    lblRecipient->move(ui::Pixels(135), ui::Pixels(240));
    mTxRecipient = new QLineEdit(picBottom);
    mTxRecipient->setObjectName(QStringLiteral("txRecipient"));
    mTxRecipient->setGeometry(TwipsRect(1395, 180, 2805, 360));
    ui::LimitTyping(mTxRecipient, bsHelper::LongestRecipient);
    connect(mTxRecipient, &QLineEdit::textChanged, this, &frmSMSSender::txRecipient_Change);
    // The note on a link's other recipients goes with the first edit.
    connect(mTxRecipient, &QLineEdit::textEdited, this, [this] {
        // Reset at the user's first edit. If a note was showing, the preview is built again
        // without it.
        if (std::exchange(mLinkRecipients, 0) > 1) {
            txRecipient_Change();
        }
    });
    lblNumberPreview = new QLabel(picBottom);
    lblNumberPreview->setObjectName(QStringLiteral("lblNumberPreview"));
    lblNumberPreview->setTextFormat(Qt::PlainText);
    lblNumberPreview->setGeometry(TwipsRect(1395, 570, 7035, 285));
    lblMessage = new QLabel(QStringLiteral("Message"), picBottom);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->move(ui::Pixels(135), ui::Pixels(975));
    mTxMessage = new QLineEdit(picBottom);
    mTxMessage->setObjectName(QStringLiteral("txMessage"));
    mTxMessage->setGeometry(TwipsRect(1395, 930, 7035, 360));
    // The validator cuts text beyond 160 characters and reports the cut; the handlers below turn
    // that report into the notice.
    auto* limit = new ui::CuttingValidator(MessageLength, mTxMessage);
    mTxMessage->setValidator(limit);
    // The notice stays for the edit that was cut and goes with the next one.
    connect(limit, &ui::CuttingValidator::Cut, this, [this] { mBolCut = true; });
    connect(mTxMessage, &QLineEdit::textEdited, this, [this] {
        // For example, pasting 200 characters keeps 160 and shows the notice; the next keystroke
        // hides it again.
        if (std::exchange(mBolCut, false)) {
            ShowShortened();
        } else {
            lblShortened->hide();
        }
    });
    // The count follows every change to the message, whether typed or set from code.
    connect(mTxMessage, &QLineEdit::textChanged, this, &frmSMSSender::ShowCount);
    // Left of the buttons: how many characters go out, and a word when some were left out.
    lblCount = new QLabel(picBottom);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lblCount->move(ui::Pixels(1395), ui::Pixels(1530));
    lblShortened = new QLabel(picBottom);
    lblShortened->setObjectName(QStringLiteral("lblShortened"));
    lblShortened->hide();

    cmdOK = new QPushButton(QStringLiteral("OK"), picBottom);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(TwipsRect(5490, 1425, 1410, 465));
    // OK is the default button, so Enter sends; Cancel is kept from taking that role.
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmSMSSender::cmdOK_Click);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), picBottom);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(TwipsRect(7020, 1425, 1410, 465));
    cmdCancel->setAutoDefault(false);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSMSSender::reject);
}

void frmSMSSender::Form_Load()
{
    setWindowTitle(bsLanguage::GetText(62, windowTitle()));
    ui::SetCaption(lblRecipient, 63);
    ui::SetToolTip(mTxRecipient, 64);
    ui::SetCaption(lblMessage, 68);
    ui::SetToolTip(mTxMessage, 69);
    ui::SetCaption(cmdOK, 13);
    ui::SetToolTip(cmdOK, 65);
    ui::SetCaption(cmdCancel, 14);
    ui::SetToolTip(cmdCancel, 66);
    // Sized to their texts.
    lblRecipient->adjustSize();
    lblMessage->adjustSize();
    // Fills in the count before any text has been entered.
    ShowCount();

    // Template buttons stack downward from 90 twips, and picBottom begins where they end.
    mRunningTop = TemplateTop;
    // A failure while adding buttons keeps the buttons already placed and still lays out the rest
    // of the dialog.
    bsHelper::IgnoreErrors([this] { AddTemplateButtons(); });
    picBottom->move(0, ui::Pixels(mRunningTop));
    GrowToFitBottom();
}

void frmSMSSender::AddTemplateButtons()
{
    if (!Templates) {
        return;
    }
    // The room left for the caption is the button's width less two widths of "W".
    const int captionWidth = TemplateWidth - 2 * textWidthTwips(fontMetrics(), QStringLiteral("W"));
    // Buttons are 375 twips high and placed 450 apart, leaving 75 twips between them.
    const int step = TemplateHeight * 12 / 10;
    const QString toolTip = bsLanguage::GetText(67);
    for (qint32 i = 1; i <= Templates->Count(); ++i) {
        const QString& text = Templates->Item(i);
        // Empty templates get no button and leave no gap. For example, with only templates 1 and 3
        // filled, the buttons sit at 90 and 540 and picBottom starts at 990.
        if (text.isEmpty()) {
            continue;
        }
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("cmdTemplate(%1)").arg(i));
        button->setGeometry(mCmdTemplatePrototype->geometry());
        button->setAutoDefault(false);
        bsHelper::AlignButtonLeft(button);
        button->setText(bsHelper::FitTextToWidth(button, text, captionWidth));
        button->setToolTip(toolTip);
        button->move(ui::Pixels(TemplateLeft), ui::Pixels(mRunningTop));
        // Each button keeps its template number rather than its position, so skipped templates do
        // not change which text it loads.
        connect(button, &QPushButton::clicked, this, [this, i] { cmdTemplate_Click(i); });
        mRunningTop += step;
    }
}

void frmSMSSender::GrowToFitBottom()
{
    // Half a text line, in twips, is kept as room below the bottom frame.
    const int halfLine = fontMetrics().height() * ui::TwipsPerPixel / 2;
    int height = ClientHeight;
    // For example, two buttons put picBottom at 990. With a half line of 120 twips it needs 990 +
    // 1980 + 120 = 3090, so the height climbs from 2280 in steps of 50 to 3130.
    while (mRunningTop + BottomHeight + halfLine > height) {
        height += GrowStep;
    }
    setFixedSize(ui::Pixels(ClientWidth), ui::Pixels(height));
}

void frmSMSSender::ShowDialog()
{
    show();
    raise();
    activateWindow();
}

void frmSMSSender::ShowLink(const bsHelper::PhoneLink& link)
{
    // Set before the number, so the text change on the next line already adds the note for a link
    // with more than one recipient.
    mLinkRecipients = link.recipients;
    ui::SetWholeText(mTxRecipient, link.number);
    // An empty body leaves the message field as it was.
    if (!link.body.isEmpty()) {
        mTxMessage->setText(link.body.left(MessageLength));
        if (link.body.size() > MessageLength) {
            ShowShortened();
        } else {
            lblShortened->hide();
        }
    }
    ShowDialog();
    // The link was clicked in another application: the dialog takes the focus.
    ui::SetForegroundWindow(this);
    bool sendable = false;
    // A check that throws counts as not sendable.
    bsHelper::IgnoreErrors([this, &sendable] { sendable = CheckedRecipient().sendable; });
    if (!sendable) {
        // After the request that brought the link has been answered, and once the dialog is up.
        QTimer::singleShot(0, this, [this] { RefuseInput(bsLanguage::GetText(NotAValidNumber), mTxRecipient); });
    }
}

void frmSMSSender::ShowSelection()
{
    // A selection carries no other recipients, so any note left from a link goes away with the
    // next preview.
    mLinkRecipients = 0;
    // Where only the focused window may read the selection, it is read once the dialog is active.
    mBolSelectionWanted = bsHelper::SelectionNeedsFocus() && !isActiveWindow();
    if (!mBolSelectionWanted) {
        TakeSelection();
    }
    ShowDialog();
    // Asked for from another application: the dialog takes the focus.
    ui::SetForegroundWindow(this);
}

void frmSMSSender::TakeSelection()
{
    // The recipient stays empty when reading fails, and that empty text then replaces the field's
    // content.
    QString recipient;
    bsHelper::IgnoreErrors([&recipient] {
        recipient = bsHelper::SelectedRecipient(bsHelper::ReadSelectedText(), Settings->CountryCode());
    });
    ui::SetWholeText(mTxRecipient, recipient);
    FocusInput();
}

bool frmSMSSender::event(QEvent* event)
{
    // Handled before the base class on every activation, including the return from a refusal box.
    if (event->type() == QEvent::WindowActivate) {
        Form_Activate();
    }
    return QDialog::event(event);
}

void frmSMSSender::Form_Activate()
{
    bsHelper::IgnoreErrors([this] {
        if (std::exchange(mBolSelectionWanted, false)) {
            TakeSelection();
        }
        // Back from the box that refused the input: the field it named keeps the focus.
        if (QLineEdit* refused = std::exchange(mRefusedField, nullptr)) {
            bsHelper::FocusTextBox(refused);
        } else {
            FocusInput();
        }
    });
}

// An empty recipient field takes the focus; otherwise the message field does.
void frmSMSSender::FocusInput()
{
    (mTxRecipient->text().isEmpty() ? mTxRecipient : mTxMessage)->setFocus(Qt::ActiveWindowFocusReason);
}

bsHelper::RecipientCheck frmSMSSender::CheckedRecipient() const
{
    return bsHelper::CheckRecipient(mTxRecipient->text(), Settings->CountryCode());
}

void frmSMSSender::txRecipient_Change()
{
    QString preview;
    // An empty field is not refused before anything is typed; a failed check shows nothing and is left to OK.
    if (!mTxRecipient->text().isEmpty()) {
        bsHelper::IgnoreErrors([this, &preview] { preview = CheckedRecipient().preview; });
    }
    if (mLinkRecipients > 1) {
        // For example, a link with three recipients gets the note, with 3 filled in, after the
        // number preview.
        preview += QStringLiteral("  \u00b7  ") + bsLanguage::GetText(FirstOfLinkRecipients).arg(mLinkRecipients);
    }
    lblNumberPreview->setText(preview);
}

void frmSMSSender::cmdTemplate_Click(qint32 index)
{
    bsHelper::IgnoreErrors([this, index] {
        // The template text is copied and then cut to 160 characters; a longer template also shows
        // the notice.
        const QString text = Templates->Item(index);
        mTxMessage->setText(text.left(MessageLength));
        if (text.size() > MessageLength) {
            ShowShortened();
        }
    });
}

void frmSMSSender::ShowCount()
{
    lblCount->setText(
        QStringLiteral("%1 / %2").arg(bsHelper::OutgoingText(mTxMessage->text()).size()).arg(MessageLength));
    lblCount->adjustSize();
    // The notice follows the count, two average characters apart, however wide the count has grown.
    lblShortened->move(lblCount->geometry().right() + 1 + 2 * lblCount->fontMetrics().averageCharWidth(),
                       lblCount->y());
}

void frmSMSSender::ShowShortened()
{
    lblShortened->setText(bsLanguage::GetText(Shortened).arg(MessageLength));
    lblShortened->adjustSize();
    lblShortened->show();
}

void frmSMSSender::cmdOK_Click()
{
    // A second OK while a send is running is ignored.
    if (mBolBusy) {
        return;
    }
    try {
        // The checks run in order: no text, then unsendable characters, then the recipient. Each
        // refusal returns before any send and leaves the dialog open.
        const QString text = bsHelper::OutgoingText(mTxMessage->text());
        if (text.isEmpty()) {
            RefuseInput(bsLanguage::GetText(NoText), mTxMessage);
            return;
        }
        if (const QString unsendable = bsHelper::UnsendableCharacters(text); !unsendable.isEmpty()) {
            RefuseInput(unsendable, mTxMessage);
            return;
        }
        const bsHelper::RecipientCheck recipient = CheckedRecipient();
        if (!recipient.sendable) {
            RefuseInput(bsLanguage::GetText(NotAValidNumber), mTxRecipient);
            return;
        }
        SendMessage(recipient.number, text);
    } catch (...) {
        // The error is logged and the dialog still closes.
        bsHelper::IgnoreErrors([] { bsLogFile::LogError(QStringLiteral("frmSmsSender:cmdOK"), false); });
    }
    // Cleared before accept, because done would otherwise treat the close as a cancel.
    mBolBusy = false;
    // Because WA_DeleteOnClose is set, accepting also deletes the dialog, and the next Load builds
    // a new one.
    accept();
}

void frmSMSSender::RefuseInput(const QString& message, QLineEdit* field)
{
    // Remembered for Form_Activate, which gives this field the focus back once the box closes and
    // the dialog is active again.
    mRefusedField = field;
    bsHelper::ShowMessageBox(message, bsHelper::BoxIcon::Error);
    bsHelper::FocusTextBox(field);
}

void frmSMSSender::SendMessage(const QString& recipient, const QString& text)
{
    // Set before the send, so that Esc, Cancel and the close box cancel the send instead of
    // closing the dialog.
    mBolBusy = true;
    bsHelper::SendResult result;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The scope guard restores the normal cursor even if the send throws.
        const auto normalCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        result = bsHelper::SendAndLog(ui::CurrentGateway(), recipient, text, false);
    }
    if (result.cancelled) {
        bsHelper::ShowMessageBox(bsLanguage::GetText(CancelledMayStillArrive), bsHelper::BoxIcon::Information);
        return;
    }
    bsHelper::ShowMessageBox(result.message, result.sent ? bsHelper::BoxIcon::Information : bsHelper::BoxIcon::Error);
}

void frmSMSSender::CancelSend()
{
    // Asks the current gateway to stop the send; any error it raises is ignored.
    bsHelper::IgnoreErrors([] { ui::CurrentGateway().CancelSend(); });
}

// Esc and Cancel reach here. During a send the dialog stays: the send ends at once and closes it, once its handler
// is done with it.
void frmSMSSender::done(int result)
{
    if (mBolBusy) {
        CancelSend();
        return;
    }
    QDialog::done(result);
}

void frmSMSSender::closeEvent(QCloseEvent* event)
{
    if (mBolBusy) {
        event->ignore();
        // The close box cancels as Cancel does; a close from the program waits for the send.
        if (event->spontaneous()) {
            CancelSend();
        }
        return;
    }
    // With no send running, the close goes ahead and the dialog deletes itself.
    QDialog::closeEvent(event);
}
