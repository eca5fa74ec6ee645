#pragma once
// The program's exchange log: the application log and the trace file. A write that fails is reported once for
// the life of the object, through the message box function: an error box in the program, a line on stderr for
// "pelmora --send".

#include "transport/ExchangeLog.h"

class ExchangeLogFiles : public ExchangeLog
{
public:
    // The one every exchange uses unless it is given another.
    static ExchangeLogFiles& Instance();

    void WriteAppLog(const QString& text, bool force) override;
    void WriteTrace(bool sent, const QString& head, const QString& body) override;
    void LogError(const QString& place) override;
    void ReportFailure(const QString& description) override;

private:
    bool mBolFailureReported = false;
};
