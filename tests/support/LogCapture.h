#pragma once
// Points the application and trace logs at fresh files in a temporary folder, with a fresh settings object whose
// "Log" switch is as asked, for tests that read what a component logged. The settings object and log paths that
// were there before come back when it goes out of scope, so captures can nest.

#include <QString>
#include <QTemporaryDir>

#include <memory>

class clsSettings;

class LogCapture
{
public:
    explicit LogCapture(bool logSwitch);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The whole file, decoded from Windows-1252; empty when nothing was written.
    QString appLog() const;
    QString trace() const;

private:
    QTemporaryDir mFolder;
    std::unique_ptr<clsSettings> mPreviousSettings;
    QString mPreviousAppLogFile;
    QString mPreviousTraceFile;
};
