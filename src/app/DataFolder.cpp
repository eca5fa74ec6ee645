#include "app/DataFolder.h"

#include "app/IgnoreErrors.h"
#include "app/StartupHelpers.h"
#include "app/globals.h"
#include "app/varnokbinding.h"

#include <QDir>

namespace bsMain {

bool SetUpDataFolder()
{
    QString documents;
    bsHelper::IgnoreErrors([&documents] {
        documents = varnok::reg_GetSettingString(
            QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
            QStringLiteral("Personal"), QString());
    });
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
