#include "app/globals.h"

#include "app/clsSettings.h"
#include "gateways/iSMSGateWay.h"
#include "platform/InstanceLock.h"

QString AppTitle = QStringLiteral("Pelmora");
std::unique_ptr<clsSettings> Settings;
std::unique_ptr<iSMSGateWay> Gateway;
QString DataPath;
QString AppLogFile;
QString TraceFile;
QString SmsLogFile;
qint32 CurrentLanguage = 0;
std::unique_ptr<InstanceLock> InstanceMutex;
