/*
 * Forwards each ExchangeLog call to the bsLogFile writers; between BeginExchange and EndExchange
 * it holds a bsLogFile::KeepOpen, the only state it keeps.
 */
#include "core/services/ExchangeLogFiles.h"

ExchangeLogFiles& ExchangeLogFiles::Instance()
{
    static ExchangeLogFiles files;
    return files;
}

bool ExchangeLogFiles::WritesAppLog(bool force) const
{
    return bsLogFile::AppLogOn(force);
}

bool ExchangeLogFiles::WritesTrace() const
{
    return bsLogFile::TraceOn();
}

void ExchangeLogFiles::BeginExchange()
{
    // A second BeginExchange replaces the KeepOpen already held; EndExchange without one does
    // nothing.
    mOpenFiles = std::make_unique<bsLogFile::KeepOpen>();
}

void ExchangeLogFiles::EndExchange()
{
    mOpenFiles.reset();
}

void ExchangeLogFiles::WriteAppLog(const QString& text, bool force)
{
    bsLogFile::WriteAppLog(text, force);
}

void ExchangeLogFiles::WriteTrace(bool sent, const QString& head, const QString& body)
{
    bsLogFile::WriteTrace(sent, head, body);
}

void ExchangeLogFiles::LogError(const QString& place)
{
    bsLogFile::LogError(place, false);
}
