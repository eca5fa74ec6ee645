/*
 * Builds the main window's controls in twips, loads the stored options into them, and writes each
 * later change straight back to Settings and to the capture globals HookButtonMessage, HookAddKey
 * and HookActive. Start-up calls Init after the constructor; Init installs the capture and then
 * either shows the window or parks it behind a clsSystray icon. Activate and GotoSystray switch
 * between those two states and keep mBolIsShown and mTrayIcon in step. Captures, tray commands and
 * the send button all open the shared send dialog through frmSMSSender::Load. A close passes
 * QueryUnload once, may wait for a running send, and then Unload shuts the program down.
 */
#include "gui/windows/frmMain.h"

#include "core/gateways/iSMSGateWay.h"
#include "core/platform/IgnoreErrors.h"
#include "core/platform/ProgramError.h"
#include "core/services/DeferredClose.h"
#include "core/services/MessageBox.h"
#include "core/services/ProgramVersion.h"
#include "core/services/StartupHelpers.h"
#include "core/services/bsLanguage.h"
#include "core/services/bsLogFile.h"
#include "core/services/clsSettings.h"
#include "core/services/globals.h"
#include "core/transport/PhoneLink.h"
#include "gui/capture/MouseHook.h"
#include "gui/setup/frmSetupGateway.h"
#include "gui/widgets/CatalogueText.h"
#include "gui/widgets/CurrentGateway.h"
#include "gui/widgets/ForegroundWindow.h"
#include "gui/widgets/ProgramIcon.h"
#include "gui/widgets/QtLanguage.h"
#include "gui/widgets/Twips.h"
#include "gui/widgets/TypingLimit.h"
#include "gui/widgets/WindowFont.h"
#include "gui/widgets/bsInput.h"
#include "gui/windows/bsMain.h"
#include "gui/windows/clsSystray.h"
#include "gui/windows/frSwitchLanguage.h"
#include "gui/windows/frmSMSSender.h"
#include "gui/windows/frmTextTemplates.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

#include <algorithm>

namespace {

// Client size of the window in twips; PlaceSessionNotice only ever adds its growth to the height.
constexpr int ClientWidth = 6855;
constexpr int ClientHeight = 4365;
// The activation frame's size, and the session notice under the two option frames inside it, in twips.
constexpr int FrameWidth = 3525;
constexpr int FrameHeight = 2040;
constexpr int NoticeTop = 1950;
constexpr int NoticeMargin = 135;
constexpr int SendButtonTop = 3510;
// The field takes at most six characters while typing, the leading "00" included.
constexpr int CountryCodeLength = 6;
// Every stored country code starts with this prefix; SaveOptions and txCountryCode_Validate both
// test for it, so "0049" passes and "+49" is refused.
const QString CountryPrefix = QStringLiteral("00");

// The options from top to bottom with the setting value each stands for.
constexpr std::array MouseButtons = {1, 4, 2};
constexpr std::array AddKeys = {18, 17, 16};

// Message numbers of the window's texts.
constexpr qint32 QuitQuestion = 29;
constexpr qint32 CountryCodeHint = 24;
constexpr qint32 ClickReachesX11Only = 130;
constexpr qint32 ClickReachesNothing = 131;

// The value's place in the list, or -1.
template <std::size_t N> int indexOf(const std::array<int, N>& values, int value)
{
    // For example, indexOf(MouseButtons, 4) finds 4 at place 1, so Form_Load checks optMouse[1],
    // "Middle"; a stored 3 gives -1 and leaves all three options unchecked.
    const auto found = std::find(values.begin(), values.end(), value);
    return found == values.end() ? -1 : static_cast<int>(found - values.begin());
}

// Names the widget and sets its geometry in one step, then hands it back, so creating, placing and
// assigning a control fit in one statement.
template <typename Widget> Widget* place(Widget* widget, const QString& name, QRect twips)
{
    widget->setObjectName(name);
    widget->setGeometry(twips);
    return widget;
}

// Builds indexed object names, for example indexed("chk", 3) gives "chk(3)".
QString indexed(const char* name, int index)
{
    return QString::fromLatin1(name) + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

} // namespace

frmMain::frmMain(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(ui::Pixels(ClientWidth), ui::Pixels(ClientHeight));
    setFont(ui::WindowFont(8.25));
    setWindowIcon(ui::ProgramIcon());
    // Both capture outcomes open the send dialog; a capture that yields no text keeps whatever
    // recipient the dialog already shows.
    connect(&mCapture, &ClickCapture::textCaptured, this, [this](const QString& text) { ShowCapturedRecipient(text); });
    connect(&mCapture, &ClickCapture::nothingCaptured, this, [this] { ShowCapturedRecipient(std::nullopt); });

    // Form_Load fills these controls, so they have to be created first.
    CreateControls();
    bsInput::InstallKeyPreview(this);
    Form_Load();
}

frmMain::~frmMain() = default;

void frmMain::CreateControls()
{
    using ui::TwipsRect;
    Image1 = place(new QLabel(this), QStringLiteral("Image1"), TwipsRect(0, 0, 1575, 1230));
    Image1->setPixmap(ui::Logo(Image1->size()));
    lblGatewayT = place(new QLabel(QStringLiteral("Gateway"), this), QStringLiteral("lblGatewayT"),
                        TwipsRect(1620, 30, 1290, 195));
    lblGateway = place(new QLabel(this), QStringLiteral("lblGateway"), TwipsRect(1620, 225, 4035, 330));
    lblGateway->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblGateway->setAlignment(Qt::AlignCenter);
    // The gateway names its home page: shown as written, never as markup.
    lblGateway->setTextFormat(Qt::PlainText);
    lblGateway->setCursor(Qt::PointingHandCursor);
    QFont underlined = lblGateway->font();
    underlined.setUnderline(true);
    lblGateway->setFont(underlined);
    // QLabel has no clicked signal, so the filter turns a left-button release on the label into
    // lblGateway_Click.
    lblGateway->installEventFilter(this);
    cmdChangeGateway = place(new QPushButton(QStringLiteral("Change"), this), QStringLiteral("cmdChangeGateway"),
                             TwipsRect(5715, 180, 1005, 420));
    connect(cmdChangeGateway, &QPushButton::clicked, this, &frmMain::cmdChangeGateway_Click);

    const std::array<const char*, 4> checkCaptions = {"Autostart", "Log", "Hide to Systray", "Log-SMS"};
    const std::array<int, 4> checkTops = {1395, 1725, 2430, 2070};
    // The boxes are created in the order 0, 1, 3, 2 so that the default tab order follows their
    // tops 1395, 1725, 2070, 2430: Autostart, Log, Log-SMS, Hide to Systray.
    for (int index : {0, 1, 3, 2}) {
        chk[index] = place(new QCheckBox(QString::fromLatin1(checkCaptions[index]), this), indexed("chk", index),
                           TwipsRect(45, checkTops[index], 2988, 300));
        // Each toggle saves all options at once; the setChecked calls made by Form_Load itself are
        // kept out by mBolIsLoading.
        connect(chk[index], &QCheckBox::toggled, this, &frmMain::SaveOptions);
    }

    frActivation = place(new QGroupBox(QStringLiteral("[Activation]"), this), QStringLiteral("frActivation"),
                         TwipsRect(3195, 1305, FrameWidth, FrameHeight));
    // These frames are children of frActivation, so their coordinates are relative to that frame.
    frMouse = place(new QGroupBox(QStringLiteral("[Mousebutton]"), frActivation), QStringLiteral("frMouse"),
                    TwipsRect(135, 360, 1590, 1545));
    frControlKey = place(new QGroupBox(QStringLiteral("[Controlkey]"), frActivation), QStringLiteral("frControlKey"),
                         TwipsRect(1845, 360, 1590, 1545));
    const std::array<const char*, 3> mouseCaptions = {"Left", "Middle", "Right"};
    const std::array<const char*, 3> keyCaptions = {"Alt", "Ctrl", "Shift"};
    // Mouse options are placed 315 twips apart and key options 270 apart, so the third option of
    // each lands at 960 and 870.
    for (int index = 0; index < 3; ++index) {
        optMouse[index] = place(new QRadioButton(QString::fromLatin1(mouseCaptions[index]), frMouse),
                                indexed("optMouse", index), TwipsRect(120, 330 + index * 315, 1380, 255));
        optKey[index] = place(new QRadioButton(QString::fromLatin1(keyCaptions[index]), frControlKey),
                              indexed("optKey", index), TwipsRect(120, 330 + index * 270, 1380, 255));
    }
    // The notice label is created only when the capture cannot reach every application. Otherwise
    // lblSessionNotice stays nullptr, and SetTexts tests for that before it captions and places
    // the label.
    if (ClickCapture::SessionReach() != ClickCapture::Reach::AllApplications) {
        lblSessionNotice = new QLabel(frActivation);
        lblSessionNotice->setObjectName(QStringLiteral("lblSessionNotice"));
        lblSessionNotice->setTextFormat(Qt::PlainText);
        lblSessionNotice->setWordWrap(true);
    }
    // Selecting an option stores the options; the one losing its selection does not store them again.
    for (const auto& group : {optMouse, optKey}) {
        for (QRadioButton* option : group) {
            connect(option, &QRadioButton::toggled, this, [this](bool selected) {
                if (selected) {
                    SaveOptions();
                }
            });
        }
    }

    lblCountryCode = place(new QLabel(QStringLiteral("CountryCode"), this), QStringLiteral("lblCountryCode"),
                           TwipsRect(90, 2790, 1290, 195));
    txCountryCode = place(new QLineEdit(this), QStringLiteral("txCountryCode"), TwipsRect(45, 3015, 645, 285));
    ui::LimitTyping(txCountryCode, CountryCodeLength);
    // The filter catches the field's focus-out, which then validates and saves the code.
    txCountryCode->installEventFilter(this);
    // Never translated.
    cmdLanguage = place(new QPushButton(QStringLiteral("EN - DE"), this), QStringLiteral("cmdLanguage"),
                        TwipsRect(2070, 2790, 1005, 420));
    connect(cmdLanguage, &QPushButton::clicked, this, &frmMain::cmdLanguage_Click);
    cmdTemplates = place(new QPushButton(QStringLiteral("SMS Templates"), this), QStringLiteral("cmdTemplates"),
                         TwipsRect(45, 3330, 2490, 420));
    connect(cmdTemplates, &QPushButton::clicked, this, &frmMain::cmdTemplates_Click);
    cmdSendSMS = place(new QPushButton(QStringLiteral("Send SMS manually"), this), QStringLiteral("cmdSendSMS"),
                       TwipsRect(4050, SendButtonTop, 2715, 375));
    connect(cmdSendSMS, &QPushButton::clicked, this, &frmMain::cmdSendSMS_Click);
    lblVersion = place(new QLabel(this), QStringLiteral("lblVersion"), TwipsRect(45, 3825, 1065, 195));
}

void frmMain::Form_Load()
{
    // The flag is set before any setChecked call below. Each of those calls emits toggled, and
    // without the flag SaveOptions would store half-filled controls, such as Autostart's new value
    // next to a Log box that is still unchecked.
    mBolIsLoading = true;
    try {
        setWindowTitle(AppTitle);
        SetTexts();
        if (const int mouse = indexOf(MouseButtons, Settings->MouseButton()); mouse >= 0) {
            optMouse[mouse]->setChecked(true);
        }
        if (const int key = indexOf(AddKeys, Settings->AddKey()); key >= 0) {
            optKey[key]->setChecked(true);
        }
        // These indices follow chk's creation: index 2 is Hide to Systray and index 3 is Log-SMS.
        chk[0]->setChecked(Settings->AutoStart());
        chk[1]->setChecked(Settings->DoLog());
        chk[3]->setChecked(Settings->DoLogSMS());
        chk[2]->setChecked(Settings->GotoSysTray());
        ui::SetWholeText(txCountryCode, Settings->CountryCode());
        // Reached only when every step above succeeded; otherwise IsLoaded stays false and Init
        // does nothing.
        mBolLoaded = true;
    } catch (...) {
        bsLogFile::LogError(QStringLiteral("frmMain:Form_Load"), true);
    }
    // The flag is cleared on both paths, so later edits save again even after a failed load.
    mBolIsLoading = false;
}

// Also runs again after a language change, which is why every caption and tool tip is set here and
// not in CreateControls.
void frmMain::SetTexts()
{
    ui::ApplyQtLanguage(CurrentLanguage);
    lblVersion->setText(bsHelper::VersionText());
    ui::SetCaption(lblGatewayT, 18);
    lblGateway->setText(ui::CurrentGateway().HomePage());
    ui::SetToolTip(lblGateway, 20);
    ui::SetCaption(lblCountryCode, 22);
    ui::SetToolTip(txCountryCode, 23);
    // Caption and tool-tip message numbers for chk[0] to chk[3]: Hide to Systray (index 2) takes 7
    // and 8, and Log-SMS (index 3) takes 5 and 6.
    const std::array<std::pair<qint32, qint32>, 4> checkTexts = {{{1, 2}, {3, 4}, {7, 8}, {5, 6}}};
    for (std::size_t index = 0; index < chk.size(); ++index) {
        ui::SetCaption(chk[index], checkTexts[index].first);
        ui::SetToolTip(chk[index], checkTexts[index].second);
    }
    ui::SetCaption(cmdChangeGateway, 19);
    ui::SetToolTip(cmdChangeGateway, 21);
    ui::SetCaption(frActivation, 25);
    ui::SetCaption(frMouse, 50);
    ui::SetCaption(frControlKey, 54);
    // The message numbers do not follow the options' order: Middle, optMouse[1], shows 53 and
    // Right shows 52.
    ui::SetCaption(optMouse[0], 51);
    ui::SetCaption(optMouse[1], 53);
    ui::SetCaption(optMouse[2], 52);
    ui::SetCaption(optKey[0], 55);
    ui::SetCaption(optKey[1], 56);
    ui::SetCaption(optKey[2], 57);
    ui::SetCaption(cmdTemplates, 26);
    ui::SetToolTip(cmdTemplates, 27);
    ui::SetCaption(cmdSendSMS, 17);
    if (lblSessionNotice != nullptr) {
        ui::SetCaption(lblSessionNotice, ClickCapture::SessionReach() == ClickCapture::Reach::X11ApplicationsOnly
                                             ? ClickReachesX11Only
                                             : ClickReachesNothing);
        // Placed only after its caption is set, because the notice's height depends on how its
        // text wraps.
        PlaceSessionNotice();
    }
}

void frmMain::PlaceSessionNotice()
{
    // The notice spans the frame's width less one margin on each side: 3525 − 2 × 135 = 3255
    // twips.
    const int noticeWidth = ui::Pixels(FrameWidth - 2 * NoticeMargin);
    const int noticeHeight = lblSessionNotice->heightForWidth(noticeWidth);
    lblSessionNotice->setGeometry(ui::Pixels(NoticeMargin), ui::Pixels(NoticeTop), noticeWidth, noticeHeight);
    // The height the frame needs: the notice's top, the notice's own height, and half a margin
    // below it.
    const int frameHeight = ui::Pixels(NoticeTop) + noticeHeight + ui::Pixels(NoticeMargin) / 2;
    // Only growth counts, so a notice that fits within 2040 twips leaves the frame, the button and
    // the window at their fixed sizes. For example, a notice 360 twips high asks for about 1950 +
    // 360 + 67 = 2377, so all three grow by about 337 twips' worth of pixels.
    const int growth = std::max(0, frameHeight - ui::Pixels(FrameHeight));
    frActivation->resize(frActivation->width(), ui::Pixels(FrameHeight) + growth);
    // The send button sits below the frame, so it moves down by the same growth to stay clear of
    // the taller frame.
    cmdSendSMS->move(cmdSendSMS->x(), ui::Pixels(SendButtonTop) + growth);
    setFixedSize(ui::Pixels(ClientWidth), ui::Pixels(ClientHeight) + growth);
}

void frmMain::Init()
{
    // After a failed Form_Load, the capture is never installed and the window is left as it is.
    if (!mBolLoaded) {
        return;
    }
    try {
        // The hook globals are set before the capture is installed, so the very first capture
        // already uses the stored button and key.
        ApplyCaptureSettings();
        mCapture.Install();
        HookActive = true;
        // mid(1) drops the program path. A restart always shows the window, and so does a user who
        // has turned Hide to Systray off.
        if (bsHelper::HasRestartSwitch(QCoreApplication::arguments().mid(1)) || !Settings->GotoSysTray()) {
            Activate();
        } else {
            GotoSystray();
        }
        // 0 means no language has been chosen yet; the question comes only once the window or the
        // icon is in place.
        if (CurrentLanguage == 0) {
            cmdLanguage_Click();
        }
    } catch (...) {
        bsLogFile::LogError(QStringLiteral("frmMain:Init"), true);
    }
}

void frmMain::Activate()
{
    // Dropping the icon deletes it, and TrayIcon() returns nullptr from here on.
    mTrayIcon.reset();
    mBolIsShown = true;
    showNormal();
    raise();
    activateWindow();
}

void frmMain::GotoSystray()
{
    try {
        // Without a notification area the icon could not bring the window back: it stays in the taskbar.
        if (!clsSystray::IsAvailable()) {
            if (!isMinimized()) {
                showMinimized();
            }
            return;
        }
        // The minimised flag is cleared before hiding. The state change this causes then finds the
        // window not minimised, so changeEvent queues no second GotoSystray.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        hide();
        // A new icon is made on each call, and Activate deletes it again.
        mTrayIcon = std::make_unique<clsSystray>();
        // Queued: the icon is deleted by the restore it reports.
        connect(mTrayIcon.get(), &clsSystray::LeftClicked, this, &frmMain::TrayIcon_Click, Qt::QueuedConnection);
        connect(mTrayIcon.get(), &clsSystray::ShowChosen, this, &frmMain::TrayIcon_Click, Qt::QueuedConnection);
        connect(mTrayIcon.get(), &clsSystray::SendChosen, this, &frmMain::cmdSendSMS_Click, Qt::QueuedConnection);
        // Chosen from the menu, the end needs no question: it is the user's own command.
        connect(mTrayIcon.get(), &clsSystray::QuitChosen, this, &frmMain::close, Qt::QueuedConnection);
        mTrayIcon->ToSystray(windowIcon(), windowTitle());
        mBolIsShown = false;
    } catch (...) {
        bsLogFile::LogError(QStringLiteral("frmMain:GotoSystray"), false);
    }
}

void frmMain::BringToFront()
{
    // Activate comes first, so a window hidden behind its icon is shown before it is pushed to the
    // foreground.
    Activate();
    ui::SetForegroundWindow(this);
}

void frmMain::ShowPhoneLink(const QString& link)
{
    // A link that cannot be read still opens the dialog, filled from an empty PhoneLink.
    frmSMSSender::Load()->ShowLink(bsHelper::ReadPhoneLink(link).value_or(bsHelper::PhoneLink{}));
}

void frmMain::ShowSelection()
{
    frmSMSSender::Load()->ShowSelection();
}

void frmMain::TrayIcon_Click()
{
    // Both a click on the icon and the Show entry land here; a second queued call that arrives
    // after the window is already up does nothing.
    if (!mBolIsShown) {
        Activate();
    }
}

void frmMain::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // This applies only when a notification area exists; without one, the minimised window stays
    // in the taskbar.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && clsSystray::IsAvailable()) {
        // Hidden once the state change is through, not in the middle of it.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Checked again when the queued call runs, because the user may have restored the
                // window in between.
                if (isMinimized()) {
                    GotoSystray();
                }
            },
            Qt::QueuedConnection);
    }
}

void frmMain::SaveOptions()
{
    if (mBolIsLoading) {
        return;
    }
    try {
        Settings->setAutoStart(chk[0]->isChecked());
        Settings->setDoLog(chk[1]->isChecked());
        Settings->setGotoSysTray(chk[2]->isChecked());
        Settings->setDoLogSMS(chk[3]->isChecked());
        // Maps the selected option back to its value: Left gives 1, Middle gives 4, and anything
        // else gives 2, so 2 is also stored when no option is selected.
        Settings->setMouseButton(optMouse[0]->isChecked() ? 1 : optMouse[1]->isChecked() ? 4 : 2);
        // A key is stored only when one option is selected; with none selected, the stored key
        // stays as it was.
        for (std::size_t index = 0; index < optKey.size(); ++index) {
            if (optKey[index]->isChecked()) {
                Settings->setAddKey(AddKeys[index]);
                break;
            }
        }
        // A code refused by the field's check stays out of the settings, as the click that led here would have
        // been refused too.
        if (txCountryCode->text().startsWith(CountryPrefix)) {
            Settings->setCountryCode(txCountryCode->text());
        }
        // Save follows all the setters. ApplyCaptureSettings then makes the new button and key
        // take effect for the next capture at once.
        Settings->Save();
        ApplyCaptureSettings();
    } catch (...) {
        bsHelper::IgnoreErrors([] { bsLogFile::LogError(QStringLiteral("frmMain:SaveOptions"), true); });
    }
}

void frmMain::ApplyCaptureSettings()
{
    // A button value outside the options leaves the message as it was.
    if (const qint32 message = ButtonUpMessage(Settings->MouseButton()); message != 0) {
        HookButtonMessage = message;
    }
    // The key is copied as stored, without being checked against AddKeys.
    HookAddKey = Settings->AddKey();
}

void frmMain::ShowCapturedRecipient(const std::optional<QString>& recipient)
{
    frmSMSSender* dialog = frmSMSSender::Load();
    if (recipient) {
        ui::SetWholeText(dialog->txRecipient(), *recipient);
    }
    dialog->ShowDialog();
    // The user works in another application: the dialog takes the focus, so the message can be typed at once.
    ui::SetForegroundWindow(dialog);
}

void frmMain::txCountryCode_Validate()
{
    // A valid code is saved at once, by the same path a checkbox takes.
    if (txCountryCode->text().startsWith(CountryPrefix)) {
        SaveOptions();
        return;
    }
    bsHelper::ShowMessageBox(bsLanguage::GetText(CountryCodeHint), bsHelper::BoxIcon::Error);
    // Focus goes back to the field, so leaving it again runs the check again.
    txCountryCode->setFocus(Qt::OtherFocusReason);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblGateway && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        lblGateway_Click();
    } else if (watched == txCountryCode && event->type() == QEvent::FocusOut) {
        // Only a move to another control of this window validates, as leaving the window or a popup does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible()) {
            txCountryCode_Validate();
        }
    }
    // The event is never swallowed, so the label and the field still get their own handling.
    return QWidget::eventFilter(watched, event);
}

void frmMain::lblGateway_Click()
{
    bsHelper::IgnoreErrors([this] { QDesktopServices::openUrl(QUrl(QStringLiteral("http://") + lblGateway->text())); });
}

void frmMain::cmdChangeGateway_Click()
{
    // The capture stays off: the program restarts once the dialog is closed, however it is closed.
    HookActive = false;
    {
        const bsHelper::DeferClose whileOpen;
        try {
            frmSetupGateway dialog(this);
            dialog.exec();
        } catch (...) {
            bsHelper::IgnoreErrors([] { bsLogFile::LogError(QStringLiteral("frmMain:cmdChangeGateway"), true); });
        }
        // The program is ending (the session ends): it closes as soon as the dialog is gone, without a restart.
        if (bsHelper::ClosePending()) {
            return;
        }
    }
    // Reached after the dialog whether it was confirmed, cancelled or threw, except when the
    // program is ending.
    UnloadAndRestart();
}

void frmMain::cmdTemplates_Click()
{
    try {
        // The capture is paused while the editor is open, so clicks made in the editor are not
        // captured.
        HookActive = false;
        {
            const bsHelper::DeferClose whileOpen;
            frmTextTemplates editor(this);
            editor.exec();
        }
        // Resumed only after a normal return; a throw restarts the program instead.
        HookActive = true;
    } catch (...) {
        bsHelper::IgnoreErrors([] { bsLogFile::LogError(QStringLiteral("frmMain:cmdTemplates"), true); });
        UnloadAndRestart();
    }
}

void frmMain::cmdSendSMS_Click()
{
    frmSMSSender::Load()->ShowDialog();
}

void frmMain::cmdLanguage_Click()
{
    // Errors in the dialog are ignored; the settings are saved and the texts reset either way.
    bsHelper::IgnoreErrors([this] {
        frSwitchLanguage dialog(this);
        const bsHelper::DeferClose whileAsking;
        dialog.exec();
    });
    try {
        Settings->Save();
    } catch (...) {
        bsHelper::IgnoreErrors([] { bsLogFile::LogError(QStringLiteral("frmMain:cmdLanguage"), true); });
    }
    // Sets every caption of this window again, in the language just chosen.
    bsHelper::IgnoreErrors([this] { SetTexts(); });
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // The first close asks the question and removes the capture; a close that comes back later
    // through RequestClose skips both.
    if (!mBolCloseConfirmed) {
        // A spontaneous close comes from the close box. Closes from code, such as the tray's Quit
        // or UnloadAndRestart, ask no question.
        if (!QueryUnload(event->spontaneous())) {
            event->ignore();
            return;
        }
        mBolCloseConfirmed = true;
        // A send still waits for its gateway: the window closes once the send is done and logged.
        if (bsHelper::CloseDeferred()) {
            event->ignore();
            // The QPointer guards the deferred close against a window that has been deleted in the
            // meantime.
            bsHelper::RequestClose([window = QPointer<frmMain>(this)] {
                if (window) {
                    window->close();
                }
            });
            return;
        }
    }
    event->accept();
    // Unload runs only for an accepted close: it deletes the icon before the program-wide objects
    // are shut down.
    Unload();
}

bool frmMain::QueryUnload(bool closedByUser)
{
    // Answering No keeps the program running with the capture still installed.
    if (closedByUser && bsHelper::ShowMessageBox(bsLanguage::GetText(QuitQuestion), bsHelper::BoxIcon::Question,
                                                 bsHelper::BoxButtons::YesNo) != bsHelper::BoxAnswer::Yes) {
        return false;
    }
    // Removing the capture and writing the Stop line both go through IgnoreErrors, so neither can
    // block the close.
    bsHelper::IgnoreErrors([this] { mCapture.Remove(); });
    bsHelper::IgnoreErrors([] { bsLogFile::WriteAppLog(QStringLiteral("Stop ") + bsMain::InternalName, false); });
    return true;
}

void frmMain::Unload()
{
    bsHelper::IgnoreErrors([this] { mTrayIcon.reset(); });
    bsHelper::IgnoreErrors([] { bsMain::Shutdown(); });
}

void frmMain::UnloadAndRestart()
{
    // close() is a call from code, so closeEvent asks no question; Restart follows straight after
    // it.
    close();
    bsHelper::Restart();
}
