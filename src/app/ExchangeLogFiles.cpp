#include "app/ExchangeLogFiles.h"

#include "app/bsLogFile.h"

ExchangeLogFiles& ExchangeLogFiles::Instance()
{
    static ExchangeLogFiles files;
    return files;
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
