#pragma once
// One request/answer exchange with one server, as a driver sees it. The sockets behind it live in the network
// library (libpelmora-net.so), loaded on the first exchange: a program that has sent nothing holds neither the
// network nor the TLS libraries.

#include "core/transport/SecretMask.h"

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
        COMM_NO_ANSWER = 4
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

    // An exchange that writes its log lines to the program's application log and trace file. Loads the network
    // library on the first call; raises a ProgramError when it cannot be loaded.
    static std::unique_ptr<Exchange> Create();

    Exchange() = default;
    virtual ~Exchange() = default;
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;

    // Remote port for the next Communicate; 80 unless set. Without setPort, a ":port" after the server name wins,
    // else 443 for TLS.
    virtual qint32 Port() const = 0;
    virtual void setPort(qint32 port) = 0;
    // Sends over TLS with the peer's certificate verified against the system's trust store.
    virtual void setTls(bool useTls) = 0;
    // Secret values as stored. Their echoes in the answer (those of MinEchoLength characters or more) are shown as
    // "*****" wherever the exchange is written to a log; without request spans they are also searched for, as they
    // stand and of any length, in the request.
    virtual void setSecrets(const QStringList& secrets) = 0;
    // The spans of the request text that hold secrets: the logs hide exactly these, and nothing else, of the
    // request.
    virtual void setRequestSecrets(const QList<bsHelper::SecretRange>& ranges) = 0;

    // pStrServer is a host name or address, optionally followed by ":" and a port; an IPv6 address with a port
    // stands in brackets ("[::1]:8080"). "Connecting to " names the server as passed; the later log lines name the
    // host alone, and the trace records host and port as "host:port". The connection is closed when the exchange
    // ends.
    virtual int Communicate(const QString& pStrServer, const QString& pStrMessage, int pResponseType) = 0;
    virtual QString ServerAnswer() const = 0;
};

extern "C" {

// The network library's entry: a new exchange with the program's logs, owned by the caller.
Exchange* pelmora_create_exchange();
}
