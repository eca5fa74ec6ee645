/*
 * Swaps the global Settings, AppLogFile and TraceFile for fresh ones on construction, and puts the
 * previous ones back on destruction.
 */
#include "support/LogCapture.h"

#include "core/services/clsSettings.h"
#include "core/services/globals.h"
#include "support/TestEnvironment.h"

#include <QFile>

namespace {

QString readLog(const QString& path)
{
    return QString::fromUtf8(testenv::readFile(path));
}

} // namespace

// The old Settings is moved out here, so Settings stays empty until the new object is made below.
LogCapture::LogCapture(bool logSwitch)
    : mPreviousSettings(std::move(Settings)), mPreviousAppLogFile(AppLogFile), mPreviousTraceFile(TraceFile)
{
    testenv::freshRegistryDir();
    Settings = std::make_unique<clsSettings>();
    Settings->setDoLog(logSwitch);
    AppLogFile = mFolder.filePath(QStringLiteral("APPLOG.TXT"));
    TraceFile = mFolder.filePath(QStringLiteral("TRACE.TXT"));
}

LogCapture::~LogCapture()
{
    Settings = std::move(mPreviousSettings);
    AppLogFile = mPreviousAppLogFile;
    TraceFile = mPreviousTraceFile;
}

// Reads whatever path AppLogFile holds now: this capture's file unless an inner capture is still
// alive.
QString LogCapture::appLog() const
{
    return readLog(AppLogFile);
}

QString LogCapture::trace() const
{
    return readLog(TraceFile);
}
