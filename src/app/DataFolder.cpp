#include "app/DataFolder.h"

#include "app/IgnoreErrors.h"
#include "app/StartupHelpers.h"
#include "app/globals.h"
#include "app/varnokbinding.h"
#include "platform/codepage.h"

#include <QDir>
#include <QStandardPaths>

namespace bsMain {

bool SetUpDataFolder()
{
    QString documents;
    bsHelper::IgnoreErrors([&documents] {
        documents = varnok::reg_GetSettingString(
            QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
            QStringLiteral("Personal"), QString());
    });
    // The folder crosses the helper library in Windows-1252; when it is the user's XDG documents folder, whose name
    // may hold other characters, that folder's own name is taken.
    const QString xdgDocuments = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (codepage::toAnsi(xdgDocuments) == codepage::toAnsi(documents)) {
        documents = xdgDocuments;
    }
    DataPath = bsHelper::AddBackslash(documents) + AppTitle + QLatin1Char('/');
    if (!bsHelper::FolderExists(DataPath) && !QDir().mkdir(DataPath)) {
        return false;
    }
    AppLogFile = DataPath + QStringLiteral("APPLOG.TXT");
    TraceFile = DataPath + QStringLiteral("TRACE.TXT");
    SmsLogFile = DataPath + QStringLiteral("SMSLOG.TXT");
    return true;
}

} // namespace bsMain
