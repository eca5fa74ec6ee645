#pragma once
// One request/answer exchange with one server, as a driver sees it. The sockets behind it live in the network
// library (libpelmora-net.so), loaded on the first exchange: a program that has sent nothing holds neither the
// network nor the TLS libraries.

#include "core/transport/ExchangeLog.h"
#include "core/transport/SecretMask.h"
#include "core/transport/ServiceUrl.h"

#include <QString>
#include <QStringList>

#include <memory>

class Exchange
{
public:
    enum Result
    {
        COMM_OK = 1,
        COMM_NO_CONNECTION = 2,
        COMM_SEND_FAILED = 3,
        COMM_NO_ANSWER = 4,
        COMM_CANCELLED = 5
    };
    // End rules: the answer is complete at the first data, at "</html>", or when the Content-Length is met.
    enum ResponseType
    {
        FirstData = 0,
        HtmlClose = 1,
        ContentLength = 2
    };

    // A longer answer ends the exchange as COMM_NO_ANSWER; gateways answer in a few hundred bytes.
    static constexpr qsizetype MaxAnswerBytes = 1024 * 1024;

    // An exchange that writes its log lines to the given log, which must outlive it. Loads the network library on
    // the first call; raises a ProgramError when it cannot be loaded.
    static std::unique_ptr<Exchange> Create(ExchangeLog& log);

    Exchange() = default;
    virtual ~Exchange() = default;
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;

    // Secret values as stored. Their echoes in the answer (those of MinEchoLength characters or more) are shown as
    // "*****" wherever the exchange is written to a log; without request spans they are also searched for, as they
    // stand and of any length, in the request.
    virtual void setSecrets(const QStringList& secrets) = 0;
    // The spans of the request text that hold secrets: the logs hide exactly these, and nothing else, of the
    // request.
    virtual void setRequestSecrets(const QList<bsHelper::SecretRange>& ranges) = 0;

    // Connects to the server's host name and port (1 to 65535), over TLS with the peer's certificate verified
    // against the system's trust store when the server says so. "Connecting to " names the server as its URL
    // writes it; the later log lines name the host alone, and the trace records "host:port". The connection is
    // closed when the exchange ends.
    virtual int Communicate(const bsHelper::ServiceUrl& server, const QString& pStrMessage, int pResponseType) = 0;
    // Ends the wait of the exchange under way at once; called from an event handler that runs inside that wait.
    // The connection is closed and Communicate returns COMM_CANCELLED. The next Communicate starts afresh.
    virtual void Cancel() = 0;
    virtual QString ServerAnswer() const = 0;
};

extern "C" {

// The network library's entry: a new exchange writing to the given log, owned by the caller.
Exchange* pelmora_create_exchange(ExchangeLog* log);
}
