#pragma once
// Where an exchange writes its log lines. A sink reports its own failures; the exchange goes on whatever a write
// does (a line that throws is lost), so a log never changes the outcome of a send.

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

    // Whether a line would be written at all: nothing is masked or converted for a log that is off.
    virtual bool WritesAppLog(bool /*force*/) const { return true; }
    virtual bool WritesTrace() const { return true; }
    // An exchange begins and ends: a sink may keep its files open in between.
    virtual void BeginExchange() {}
    virtual void EndExchange() {}

    virtual void WriteAppLog(const QString& text, bool force) = 0;
    virtual void WriteTrace(bool sent, const QString& head, const QString& body) = 0;
    // Records the error being handled, under a place such as "clsIPCommunication:ConnectToServer".
    virtual void LogError(const QString& place) = 0;
};
