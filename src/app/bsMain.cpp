#include "app/bsMain.h"

#include "app/IgnoreErrors.h"
#include "app/MessageBox.h"
#include "app/StartupHelpers.h"
#include "app/bsLanguage.h"
#include "app/bsLogFile.h"
#include "app/clsSettings.h"
#include "app/globals.h"
#include "app/varnokbinding.h"
#include "gateways/iSMSGateWay.h"
#include "platform/ActivationServer.h"
#include "platform/InstanceLock.h"
#include "ui/frmMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>

namespace {

const QString ShellFoldersKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");

// Answers a second start of the program by bringing the main window to the front.
std::unique_ptr<ActivationServer> activationServer;

QString documentsFolder()
{
    QString folder;
    bsHelper::IgnoreErrors(
        [&folder] { folder = varnok::reg_GetSettingString(ShellFoldersKey, QStringLiteral("Personal"), QString()); });
    return bsHelper::AddBackslash(folder);
}

// Creates the data folder (one level: the documents folder itself must exist); false when it cannot be made.
bool createDataFolder()
{
    return bsHelper::FolderExists(DataPath) || QDir().mkdir(DataPath);
}

void loadMainWindow()
{
    auto* window = new frmMain;
    window->setAttribute(Qt::WA_DeleteOnClose);
    activationServer = std::make_unique<ActivationServer>(AppTitle, [window = QPointer<frmMain>(window)] {
        if (window) {
            window->BringToFront();
        }
    });
    activationServer->listen();
    bsHelper::IgnoreErrors([window] { window->Init(); });
}

} // namespace

namespace bsMain {

int Main()
{
    AppTitle = QStringLiteral("Pelmora");

    if (bsHelper::HasRestartSwitch(QCoreApplication::arguments().mid(1))) {
        // The old process may still hold the lock while it ends: take it over once it is free.
        InstanceMutex = std::make_unique<InstanceLock>(InternalName);
        InstanceMutex->acquireWhenFree();
    } else if (IsPrevInstance()) {
        ActivatePrevInstance(AppTitle);
        return 0;
    }

    bsHelper::IgnoreErrors([] { Settings = std::make_unique<clsSettings>(); });
    DataPath = documentsFolder() + AppTitle + QLatin1Char('/');
    if (!createDataFolder()) {
        bsHelper::ShowMessageBox(bsLanguage::GetText(0), bsHelper::BoxIcon::Error);
        return 1;
    }
    AppLogFile = DataPath + QStringLiteral("APPLOG.TXT");
    TraceFile = DataPath + QStringLiteral("TRACE.TXT");
    SmsLogFile = DataPath + QStringLiteral("SMSLOG.TXT");
    bsHelper::IgnoreErrors([] { bsLogFile::WriteAppLog(QStringLiteral("Start:") + AppTitle, false); });

    // The gateway driver of the "Interface" setting and the template store are created here, before the window.

    loadMainWindow();
    return -1;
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

void ActivatePrevInstance(const QString& title)
{
    ActivationServer::requestActivation(title);
}

void Shutdown()
{
    bsHelper::IgnoreErrors([] { Gateway.reset(); });
    bsHelper::IgnoreErrors([] {
        activationServer.reset();
        InstanceMutex.reset();
    });
    bsHelper::IgnoreErrors([] { bsLogFile::WriteAppLog(QStringLiteral("*END*"), false); });
    Settings.reset();
}

} // namespace bsMain
