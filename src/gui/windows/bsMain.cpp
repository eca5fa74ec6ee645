#include "gui/windows/bsMain.h"

#include "core/drivers/GatewayCatalogue.h"
#include "core/platform/ActivationServer.h"
#include "core/platform/IgnoreErrors.h"
#include "core/platform/InstanceLock.h"
#include "core/platform/ProgramError.h"
#include "core/platform/TerminationSignal.h"
#include "core/services/DataFolder.h"
#include "core/services/DeferredClose.h"
#include "core/services/MessageBox.h"
#include "core/services/SettingsStore.h"
#include "core/services/StartupHelpers.h"
#include "core/services/bsLanguage.h"
#include "core/services/bsLogFile.h"
#include "core/services/clsSettings.h"
#include "core/services/globals.h"
#include "gui/windows/clsTextTemplates.h"
#include "gui/windows/frmMain.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace {

// Answers a second start of the program: brings the main window to the front or opens the send dialog.
std::unique_ptr<ActivationServer> activationServer;

// Listens only while this process holds the single-instance lock: the old process of a restart removes its
// socket file when it ends, so a server that listened before would be left unreachable.
void listenForSecondStarts()
{
    if (activationServer) {
        activationServer->listen();
    }
}

// A log writer may fail inside an exchange or a close: the box waits for the event loop.
void reportLogFailure(const QString& description)
{
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [description] { bsHelper::ShowMessageBox(description, bsHelper::BoxIcon::Error); });
}

// Does what a start of the program asks: a second start's request, or this start's own arguments.
void carryOut(frmMain& window, const ActivationRequest& request)
{
    switch (request.kind) {
    case ActivationRequest::Kind::OpenLink:
        window.ShowPhoneLink(request.link);
        break;
    case ActivationRequest::Kind::Selection:
        window.ShowSelection();
        break;
    case ActivationRequest::Kind::Show:
        window.BringToFront();
        break;
    }
}

// False when the window could not be loaded: it is unloaded again and the program ends.
bool loadMainWindow()
{
    auto* window = new frmMain;
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (!window->IsLoaded()) {
        window->close();
        return false;
    }
    activationServer = std::make_unique<ActivationServer>(
        AppTitle, [window = QPointer<frmMain>(window)](const ActivationRequest& request) {
            if (window) {
                carryOut(*window, request);
            }
        });
    if (!InstanceMutex || !InstanceMutex->isWaiting()) {
        listenForSecondStarts();
    }
    terminationsignal::install([window = QPointer<frmMain>(window)](int) {
        bsHelper::RequestClose([window] {
            if (window) {
                window->close();
            }
        });
        // Nobody answers a dialog while the session ends: the open one is dismissed, so the close can follow.
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            dialog->close();
        }
    });
    bsHelper::IgnoreErrors([window] { window->Init(); });
    // Shown or hidden as the settings say: only a request for more is carried out.
    if (const ActivationRequest request = bsHelper::ArgumentRequest(QCoreApplication::arguments().mid(1));
        request.kind != ActivationRequest::Kind::Show) {
        carryOut(*window, request);
    }
    return true;
}

} // namespace

namespace bsMain {

int Main()
{
    AppTitle = QStringLiteral("Pelmora");

    if (bsHelper::HasRestartSwitch(QCoreApplication::arguments().mid(1))) {
        // The old process may still hold the lock while it ends: take it over once it is free.
        InstanceMutex = std::make_unique<InstanceLock>(InternalName);
        InstanceMutex->acquireWhenFree(listenForSecondStarts);
    } else if (IsPrevInstance()) {
        ActivatePrevInstance(AppTitle, QCoreApplication::arguments().mid(1));
        return 0;
    }

    // Without its settings the program cannot run: say why instead of going on without them.
    if (const QString problem = bsHelper::SettingsStoreProblem(); !problem.isEmpty()) {
        bsHelper::ShowMessageBox(problem, bsHelper::BoxIcon::Error);
        return 1;
    }
    try {
        Settings = std::make_unique<clsSettings>();
    } catch (const ProgramError& error) {
        bsHelper::ShowMessageBox(error.Description(), bsHelper::BoxIcon::Error);
        return 1;
    }
    if (!SetUpDataFolder()) {
        bsHelper::ShowMessageBox(bsLanguage::GetText(0), bsHelper::BoxIcon::Error);
        return 1;
    }
    bsLogFile::SetFailureReport(reportLogFailure);
    bsHelper::IgnoreErrors([] { bsLogFile::WriteAppLog(QStringLiteral("Start:") + AppTitle, false); });
    bsHelper::IgnoreErrors([] { Gateway = GatewayCatalogue::CreateConfigured(*Settings); });
    bsHelper::IgnoreErrors([] { Templates = std::make_unique<clsTextTemplates>(); });

    return loadMainWindow() ? -1 : 1;
}

bool IsPrevInstance()
{
    if (bsHelper::InDevEnvironment()) {
        return bsHelper::OtherProcessOfProgramRuns();
    }
    InstanceMutex = std::make_unique<InstanceLock>(InternalName);
    if (InstanceMutex->tryAcquire() != InstanceLock::Result::HeldByOther) {
        return false;
    }
    InstanceMutex.reset();
    return true;
}

void ActivatePrevInstance(const QString& title, const QStringList& arguments)
{
    ActivationServer::requestActivation(title, bsHelper::ArgumentRequest(arguments));
}

void Shutdown()
{
    bsHelper::IgnoreErrors([] { Gateway.reset(); });
    bsHelper::IgnoreErrors([] { Templates.reset(); });
    bsHelper::IgnoreErrors([] {
        activationServer.reset();
        InstanceMutex.reset();
    });
    bsHelper::IgnoreErrors([] { bsLogFile::WriteAppLog(QStringLiteral("*END*"), false); });
    Settings.reset();
}

} // namespace bsMain
