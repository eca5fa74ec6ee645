#include "core/services/DataFolder.h"

#include "core/platform/IgnoreErrors.h"
#include "core/platform/codepage.h"
#include "core/services/StartupHelpers.h"
#include "core/services/globals.h"
#include "core/services/varnokbinding.h"
#include "winapi/DocumentsFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace {

QString storedDocumentsFolder()
{
    QString documents;
    bsHelper::IgnoreErrors([&documents] {
        documents = varnok::reg_GetSettingString(
            QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
            QStringLiteral("Personal"), QString());
    });
    // The folder crosses the helper library in Windows-1252; when it is the user's XDG documents folder, whose name
    // may hold other characters, that folder's own name is taken from the same lookup the library made.
    const QString xdgDocuments = QFile::decodeName(QByteArray::fromStdString(xdg::documentsDir()));
    return codepage::toAnsi(xdgDocuments) == codepage::toAnsi(documents) ? xdgDocuments : documents;
}

// The data folder holds phone numbers, texts and gateway answers: it is the user's alone. A folder that is there
// already, made a moment ago by another start, is as good as a new one.
bool makeDataFolder(const QString& path)
{
    return ::mkdir(QFile::encodeName(path).constData(), 0700) == 0 || (errno == EEXIST && bsHelper::FolderExists(path));
}

} // namespace

namespace bsMain {

bool SetUpDataFolder()
{
    const QString documents = storedDocumentsFolder();
    // Without a documents folder the data folder would land at the root of the file system or the working folder.
    if (!QDir::isAbsolutePath(documents)) {
        return false;
    }
    DataPath = bsHelper::AddBackslash(documents) + AppTitle + QLatin1Char('/');
    if (!makeDataFolder(DataPath)) {
        return false;
    }
    AppLogFile = DataPath + QStringLiteral("APPLOG.TXT");
    TraceFile = DataPath + QStringLiteral("TRACE.TXT");
    SmsLogFile = DataPath + QStringLiteral("SMSLOG.TXT");
    return true;
}

} // namespace bsMain
