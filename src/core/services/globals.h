#pragma once
// The program-wide variables that start-up sets and every part reads.

#include <QString>
#include <memory>

class clsSettings;
class InstanceLock;

extern QString AppTitle;
extern std::unique_ptr<clsSettings> Settings;
extern QString DataPath;
extern QString AppLogFile;
extern QString TraceFile;
extern QString SmsLogFile;
extern qint32 CurrentLanguage;
extern std::unique_ptr<InstanceLock> InstanceMutex;
