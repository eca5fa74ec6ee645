#pragma once
// The Windows event log calls on syslog: an event source is a syslog identity, and each event one entry of the
// user facility (error, warning and information become LOG_ERR, LOG_WARNING and LOG_INFO). Entries go as datagrams
// to /dev/log, or to the socket that the environment variable VARNOK_SYSLOG_SOCKET names, so tests read them without
// a syslog daemon.

#include "winapi/wintypes.h"

using HANDLE = struct EventSource*;

constexpr WORD EVENTLOG_ERROR_TYPE = 1;
constexpr WORD EVENTLOG_WARNING_TYPE = 2;
constexpr WORD EVENTLOG_INFORMATION_TYPE = 4;

// Opens a source on the local computer (server must be null); null when no socket can be made.
HANDLE RegisterEventSourceA(const char* server, const char* sourceName);
// Writes one entry whose text is the insertion strings (Windows-1252) joined by blanks, in UTF-8. The category, the
// event id, the user and the raw data have no place in a syslog entry. TRUE when the entry was handed over whole.
BOOL ReportEventA(HANDLE source, WORD type, WORD category, DWORD eventId, const void* userSid, WORD stringCount,
                  DWORD dataSize, const char** strings, const void* rawData);
BOOL DeregisterEventSource(HANDLE source);
