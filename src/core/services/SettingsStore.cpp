/*
 * Asks the helper library to check the user's settings store and turns a failing result into a
 * sentence naming the store file and the reason.
 */
#include "core/services/SettingsStore.h"

#include "core/platform/ProgramError.h"
#include "core/services/varnokbinding.h"
#include "winapi/RegistryStoreFile.h"
#include "winapi/winerror.h"

#include <QFile>

namespace {

QString reason(qint32 error)
{
    switch (error) {
    case ERROR_ACCESS_DENIED:
        return QStringLiteral("access denied");
    case ERROR_BADDB:
        return QStringLiteral("the file is damaged");
    case ERROR_SHARING_VIOLATION:
        return QStringLiteral("locked by another process");
    default:
        // Other codes appear as the word "error" followed by the number.
        return QStringLiteral("error ") + QString::number(error);
    }
}

} // namespace

namespace bsHelper {

QString SettingsStoreProblem()
{
    qint32 result = ERROR_SUCCESS;
    try {
        // A ProgramError from the check becomes the problem text itself, so it is reported the
        // same way as an unreadable store.
        result = varnok::reg_CheckSettingsStore();
    } catch (const ProgramError& error) {
        // Without the helper library there is no store to read.
        return error.Description();
    }
    // A successful check gives the empty text that callers test for.
    if (result == ERROR_SUCCESS) {
        return QString();
    }
    return QStringLiteral("The settings store ") +
           QFile::decodeName(QByteArray::fromStdString(registryStoreFile(Hive::CurrentUser))) +
           QStringLiteral(" cannot be read (") + reason(result) + QStringLiteral(").");
}

} // namespace bsHelper
