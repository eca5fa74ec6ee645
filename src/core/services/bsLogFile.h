#pragma once
// The three log files in the data folder: application log, trace of every exchange, and the SMS log. Each entry
// is one append to a file opened and closed for it (or kept open, see KeepOpen), in UTF-8 with CR LF line ends;
// the files are created 0600 and never followed through a symbolic link. An entry is written whole or not at all. A log
// that cannot be written never stops its caller: the writer returns false and the first failure of the run is reported.

#include <QDateTime>
#include <QString>

#include <functional>

namespace bsLogFile {

// While one lives, the log files stay open between entries, so each entry of an exchange (which writes many) costs
// one append on an open file; entries stay locked one by one, so other writers still get their turn.
class KeepOpen
{
public:
    KeepOpen();
    ~KeepOpen();
    KeepOpen(const KeepOpen&) = delete;
    KeepOpen& operator=(const KeepOpen&) = delete;
};

// Whether WriteAppLog and WriteTrace would write: callers skip preparing a line for a log that is off.
bool AppLogOn(bool force);
bool TraceOn();
// Writes when the "Log" setting is on or force is true. Tabs and line breaks stay; other control characters are
// written as text (see VisibleText).
bool WriteAppLog(const QString& text, bool force);
// Writes a sent (true) or received (false) record when the "Log" setting is on. The body keeps its tabs and line
// breaks; other control characters of head and body are written as text.
bool WriteTrace(bool sent, const QString& head, const QString& body);
// Writes the error line of the error being handled, forced; then shows its description when showBox is true.
void LogError(const QString& place, bool showBox);
// Writes one line of the SMS table (with the header first into an empty file) when the "LogSMS" setting is on.
// Tabs inside a field become blanks and line breaks "|", so a field can never split or forge a row; other control
// characters are written as text.
bool WriteSmsLog(const QString& target, const QString& text, bool success, const QString& serverMessage);

using Clock = std::function<QDateTime()>;
// Replaces the source of the time stamps (tests fix the time); an empty one restores the local clock. Returns the
// previous one.
Clock SetClock(Clock clock);

using FailureReport = std::function<void(const QString& description)>;
// Replaces what reports the first failed log write of the run (by default a line on stderr); later failures are
// not reported again. An empty one restores the default. Returns the previous one and reports afresh.
FailureReport SetFailureReport(FailureReport report);

} // namespace bsLogFile
