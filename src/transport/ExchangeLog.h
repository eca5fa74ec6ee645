#pragma once
// Where an exchange writes its log lines. The exchange goes on whatever a write does: a line that cannot be
// written is lost, and the first failure of an exchange is handed to ReportFailure once the exchange has ended, so
// a log never changes the outcome of a send.

#include <QString>

class ExchangeLog
{
public:
    ExchangeLog() = default;
    virtual ~ExchangeLog() = default;
    ExchangeLog(const ExchangeLog&) = delete;
    ExchangeLog& operator=(const ExchangeLog&) = delete;
    ExchangeLog(ExchangeLog&&) = delete;
    ExchangeLog& operator=(ExchangeLog&&) = delete;

    // Each may throw when its line cannot be written.
    virtual void WriteAppLog(const QString& text, bool force) = 0;
    virtual void WriteTrace(bool sent, const QString& head, const QString& body) = 0;
    // Records the error being handled, under a place such as "clsIPCommunication:ConnectToServer".
    virtual void LogError(const QString& place) = 0;
    // The first write of an exchange that failed, after the exchange; may not throw.
    virtual void ReportFailure(const QString& description) = 0;
};
