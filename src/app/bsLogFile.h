#pragma once
// The three log files in the data folder: application log, trace of every exchange, and the SMS log. Each entry
// is one append to a file opened and closed for it, in Windows-1252 with CR LF line ends. A file that cannot be
// written raises a ProgramError to the caller and the entry is lost.

#include <QDateTime>
#include <QString>

#include <functional>

namespace bsLogFile {

// Writes when the "Log" setting is on or force is true.
void WriteAppLog(const QString& text, bool force);
// Writes a sent (true) or received (false) record when the "Log" setting is on.
void WriteTrace(bool sent, const QString& head, const QString& body);
// Writes the error line of the error being handled, forced; then shows its description when showBox is true.
void LogError(const QString& place, bool showBox);
// Writes one line of the SMS table (with the header first into an empty file) when the "LogSMS" setting is on.
void WriteSmsLog(const QString& target, const QString& text, bool success, const QString& serverMessage);

using Clock = std::function<QDateTime()>;
// Replaces the source of the time stamps (tests fix the time); an empty one restores the local clock. Returns the
// previous one.
Clock SetClock(Clock clock);

} // namespace bsLogFile
