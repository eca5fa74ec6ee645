#pragma once
// The program's exchange log: the application log and the trace file, whose writers report the first failure of
// the run themselves (an error box in the program, a line on stderr for "pelmora --send").

#include "core/services/bsLogFile.h"
#include "core/transport/ExchangeLog.h"

#include <memory>

class ExchangeLogFiles : public ExchangeLog
{
public:
    // The one every exchange uses unless it is given another.
    static ExchangeLogFiles& Instance();

    bool WritesAppLog(bool force) const override;
    bool WritesTrace() const override;
    void BeginExchange() override;
    void EndExchange() override;

    void WriteAppLog(const QString& text, bool force) override;
    void WriteTrace(bool sent, const QString& head, const QString& body) override;
    void LogError(const QString& place) override;

private:
    std::unique_ptr<bsLogFile::KeepOpen> mOpenFiles;
};
