/*
 * Builds the fixed-size main window and handles its life. Init, called once, shows it and offers
 * the language dialog; a close must pass QueryUnload before Unload shuts the program down. Errors
 * in these steps are ignored or logged, so they never stop a close.
 */
#include "ui/frmMain.h"

#include "app/DeferredClose.h"
#include "app/IgnoreErrors.h"
#include "app/MessageBox.h"
#include "app/bsLanguage.h"
#include "app/bsLogFile.h"
#include "app/bsMain.h"
#include "app/clsSettings.h"
#include "app/globals.h"
#include "ui/ForegroundWindow.h"
#include "ui/frSwitchLanguage.h"

#include <QCloseEvent>

namespace {

// Client area of the window: 6855 x 4365 twips, 15 twips to a pixel.
constexpr int ClientWidth = 6855 / 15;
// ClientWidth comes to 457 pixels and ClientHeight to 291.
constexpr int ClientHeight = 4365 / 15;

} // namespace

frmMain::frmMain(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(AppTitle);
    setFixedSize(ClientWidth, ClientHeight);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    QFont windowFont(QStringLiteral("Verdana"));
    windowFont.setPointSizeF(8.25);
    setFont(windowFont);
}

void frmMain::Init()
{
    try {
        Activate();
        if (CurrentLanguage == 0) {
            cmdLanguage_Click();
        }
    } catch (...) {
        bsLogFile::LogError(QStringLiteral("frmMain:Init"), true);
    }
}

void frmMain::Activate()
{
    show();
    // Clears only the minimized flag, so a maximized state is kept.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

void frmMain::BringToFront()
{
    if (isMinimized()) {
        showNormal();
    }
    show();
    raise();
    activateWindow();
    ui::SetForegroundWindow(this);
}

void frmMain::cmdLanguage_Click()
{
    bsHelper::IgnoreErrors([this] {
        frSwitchLanguage dialog(this);
        const bsHelper::DeferClose whileAsking;
        dialog.exec();
    });
    // The language choice is saved only when the settings object exists.
    if (Settings) {
        bsHelper::IgnoreErrors([] { Settings->WriteSettings(); });
    }
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // spontaneous is true for a close from the window system, such as the close button, and false
    // for close() from code, which skips the question.
    if (!QueryUnload(event->spontaneous())) {
        event->ignore();
        return;
    }
    event->accept();
    Unload();
}

bool frmMain::QueryUnload(bool closedByUser)
{
    if (closedByUser && bsHelper::ShowMessageBox(bsLanguage::GetText(29), bsHelper::BoxIcon::Question,
                                                 bsHelper::BoxButtons::YesNo) != bsHelper::BoxAnswer::Yes) {
        return false;
    }
    // The Stop line is written only after the user agreed, so a refused close logs nothing.
    bsHelper::IgnoreErrors([] { bsLogFile::WriteAppLog(QStringLiteral("Stop ") + bsMain::InternalName, false); });
    return true;
}

void frmMain::Unload()
{
    bsHelper::IgnoreErrors([] { bsMain::Shutdown(); });
}
