/*
 * AppTitle is set from the start and CurrentLanguage starts at 0; the paths stay empty and the
 * pointers null until start-up fills them.
 */
#include "core/services/globals.h"

#include "core/platform/InstanceLock.h"
#include "core/services/clsSettings.h"

QString AppTitle = QStringLiteral("Pelmora");
std::unique_ptr<clsSettings> Settings;
QString DataPath;
QString AppLogFile;
QString TraceFile;
QString SmsLogFile;
qint32 CurrentLanguage = 0;
std::unique_ptr<InstanceLock> InstanceMutex;
