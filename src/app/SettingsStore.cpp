#include "app/SettingsStore.h"

#include "platform/winapi/RegistryDatabase.h"
#include "platform/winapi/registry.h"

#include <QFile>

namespace {

QString reason(LONG error)
{
    switch (error) {
    case ERROR_ACCESS_DENIED:
        return QStringLiteral("access denied");
    case ERROR_BADDB:
        return QStringLiteral("the file is damaged");
    case ERROR_SHARING_VIOLATION:
        return QStringLiteral("locked by another process");
    default:
        return QStringLiteral("error ") + QString::number(error);
    }
}

} // namespace

namespace bsHelper {

QString SettingsStoreProblem()
{
    HKEY root = nullptr;
    LONG result = RegOpenKeyExA(HKEY_CURRENT_USER, nullptr, 0, KEY_QUERY_VALUE, &root);
    if (result == ERROR_SUCCESS) {
        // Reading a value reaches the tables themselves, not only the file's header.
        DWORD type = 0;
        result = RegQueryValueExA(root, nullptr, nullptr, &type, nullptr, nullptr);
        RegCloseKey(root);
    }
    if (result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND) {
        return QString();
    }
    return QStringLiteral("The settings store ") +
           QFile::decodeName(QByteArray::fromStdString(RegistryDatabase::storeFile(Hive::CurrentUser))) +
           QStringLiteral(" cannot be read (") + reason(result) + QStringLiteral(").");
}

} // namespace bsHelper
