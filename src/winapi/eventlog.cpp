/*
 * Maps the Windows event source calls onto syslog datagrams. Registering opens an unbound Unix
 * datagram socket and keeps the source name as the syslog identity. Each report builds one
 * classic-format entry and sends it to the log socket. Deregistering closes the socket and frees
 * the source, so the handle must not be used afterwards.
 */
#include "winapi/eventlog.h"

#include "winapi/cp1252.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <syslog.h>
#include <unistd.h>

struct EventSource
{
    std::string name;
    int socket = -1;
};

namespace {

// Any type other than error or warning, information included, is logged as LOG_INFO.
int severity(WORD type)
{
    switch (type) {
    case EVENTLOG_ERROR_TYPE:
        return LOG_ERR;
    case EVENTLOG_WARNING_TYPE:
        return LOG_WARNING;
    default:
        return LOG_INFO;
    }
}

// The classic syslog head: priority, local time as "Mmm dd hh:mm:ss", identity and process id.
std::string entryHead(WORD type, const std::string& identity)
{
    static const char* const Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char head[64];
    // With LOG_USER as 8 and LOG_ERR as 3, an error on the 5th of March at 09:04:07 begins
    // "<11>Mar  5 09:04:07 ".
    std::snprintf(head, sizeof head, "<%d>%s %2d %02d:%02d:%02d ", LOG_USER | severity(type), Months[local.tm_mon],
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return head + identity + "[" + std::to_string(getpid()) + "]: ";
}

sockaddr_un logAddress()
{
    const char* configured = std::getenv("VARNOK_SYSLOG_SOCKET");
    const std::string path = configured != nullptr && *configured != '\0' ? configured : "/dev/log";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // At most sun_path's size less one bytes are copied, so the zeroed address keeps a terminating
    // NUL.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    return address;
}

} // namespace

HANDLE RegisterEventSourceA(const char* server, const char* sourceName)
{
    if (server != nullptr || sourceName == nullptr) {
        return nullptr;
    }
    const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // The name arrives in Windows-1252 and is stored as UTF-8, like the entry text.
    return fd < 0 ? nullptr : new EventSource{cp1252::toUtf8(sourceName), fd};
}

BOOL ReportEventA(HANDLE source, WORD type, WORD, DWORD, const void*, WORD stringCount, DWORD, const char** strings,
                  const void*)
{
    if (source == nullptr) {
        return 0;
    }
    std::string text;
    for (WORD i = 0; strings != nullptr && i < stringCount; ++i) {
        text += (i > 0 ? " " : "") + cp1252::toUtf8(strings[i] != nullptr ? strings[i] : "");
    }
    const std::string entry = entryHead(type, source->name) + text;
    // The address is looked up on every report, so the environment variable is read each time.
    const sockaddr_un address = logAddress();
    // MSG_NOSIGNAL keeps a failing send from raising SIGPIPE; a short send counts as a failure.
    const ssize_t sent = sendto(source->socket, entry.data(), entry.size(), MSG_NOSIGNAL,
                                reinterpret_cast<const sockaddr*>(&address), sizeof address);
    return sent == static_cast<ssize_t>(entry.size()) ? 1 : 0;
}

BOOL DeregisterEventSource(HANDLE source)
{
    if (source == nullptr) {
        return 0;
    }
    close(source->socket);
    delete source;
    return 1;
}
