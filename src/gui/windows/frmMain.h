#pragma once
// The program's main window: the gateway in use, the user's options and the buttons that open the other windows.
// Most of the time it is hidden behind its icon in the notification area. Its close ends the program: a close by
// the user asks first, then the "Stop" line is written and the program-wide objects are released.

#include "gui/capture/ClickCapture.h"

#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class clsSystray;

class frmMain : public QWidget
{
    Q_OBJECT

public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // False when loading failed (the error was logged and shown): the window is to be unloaded.
    bool IsLoaded() const { return mBolLoaded; }
    // Called by start-up once after loading: shows the window or hides it behind its icon, and asks for a
    // language when none is set.
    void Init();
    // Shows the window and removes the notification icon.
    void Activate();
    // Hides the window behind the notification icon; without a notification area it is minimised instead.
    void GotoSystray();
    // Brings the window to the front for a second start of the program: restored, shown, raised and active.
    void BringToFront();
    // Opens the send dialog filled in from a "tel:" or "sms:" link the program was started with.
    void ShowPhoneLink(const QString& link);
    // Opens the send dialog with the text the user selected last as recipient, as `pelmora --selection` asks.
    void ShowSelection();

    // True while the window is shown, false while its icon stands for it.
    bool IsShown() const { return mBolIsShown; }
    // The notification icon while the window is hidden behind it, else nullptr.
    clsSystray* TrayIcon() const { return mTrayIcon.get(); }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void Form_Load();
    void SetTexts();
    // Sizes the session notice to its text; the activation frame and what lies below it make room for it.
    void PlaceSessionNotice();
    void SaveOptions();
    void ApplyCaptureSettings();
    // Opens the send dialog for a capture: with the captured text as recipient, or as it is.
    void ShowCapturedRecipient(const std::optional<QString>& recipient);
    void txCountryCode_Validate();
    void lblGateway_Click();
    void cmdChangeGateway_Click();
    void cmdTemplates_Click();
    void cmdSendSMS_Click();
    void cmdLanguage_Click();
    void TrayIcon_Click();
    bool QueryUnload(bool closedByUser);
    void Unload();
    // Closes the window, which ends this process, and starts the program anew with "/RESTART".
    void UnloadAndRestart();

    QLabel* Image1;
    QLabel* lblGatewayT;
    QLabel* lblGateway;
    QPushButton* cmdChangeGateway;
    std::array<QCheckBox*, 4> chk;
    QGroupBox* frActivation;
    QGroupBox* frMouse;
    std::array<QRadioButton*, 3> optMouse;
    QGroupBox* frControlKey;
    std::array<QRadioButton*, 3> optKey;
    // In a Wayland session: says which applications the click reaches, and what to do elsewhere.
    QLabel* lblSessionNotice = nullptr;
    QPushButton* cmdLanguage;
    QLabel* lblCountryCode;
    QLineEdit* txCountryCode;
    QPushButton* cmdTemplates;
    QPushButton* cmdSendSMS;
    QLabel* lblVersion;
    ClickCapture mCapture;

    bool mBolLoaded = false;
    bool mBolIsLoading = false;
    bool mBolIsShown = false;
    // The user's quit (or a close from code) went through the question: a close carried out later asks no more.
    bool mBolCloseConfirmed = false;
    std::unique_ptr<clsSystray> mTrayIcon;
};
