#pragma once
// One request/answer exchange with one server over TCP (or TLS): connect, send the complete request text, collect
// the answer until the caller's end rule is met, and report one of four results. The waits run a nested event
// loop, so the windows stay alive and no CPU is used while waiting.

#include "transport/ExchangeLog.h"
#include "transport/SecretMask.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

class clsIPCommunication : public QObject
{
    Q_OBJECT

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

    // How long each step may take. Tests shorten them; the program keeps the defaults.
    struct WaitLimits
    {
        // From the sent request to the complete answer.
        std::chrono::milliseconds answer{60000};
        // To look the host up and connect (and finish the TLS handshake), and again to hand the request to the
        // connection.
        std::chrono::milliseconds connection{30000};
        // Under the first-data rule: silence after the last chunk that ends the answer.
        std::chrono::milliseconds quietGap{500};
    };
    static void setWaitLimits(const WaitLimits& limits);
    static WaitLimits waitLimits();

    // A longer answer ends the exchange as COMM_NO_ANSWER; gateways answer in a few hundred bytes.
    static constexpr qsizetype MaxAnswerBytes = 1024 * 1024;

    // Writes its log lines to the program's application log and trace file.
    explicit clsIPCommunication(QObject* parent = nullptr);
    // Writes its log lines to the given log, which must outlive the object.
    explicit clsIPCommunication(ExchangeLog& log, QObject* parent = nullptr);
    ~clsIPCommunication() override;

    // Remote port for the next Communicate; 80 unless set. Without setPort, a ":port" after the server name wins,
    // else 443 for TLS.
    qint32 Port() const;
    void setPort(qint32 port);
    // Sends over TLS with the peer's certificate verified against the system's trust store.
    void setTls(bool useTls);
    // Secret values as stored. Their echoes in the answer (those of MinEchoLength characters or more) are shown as
    // "*****" wherever the exchange is written to a log; without request spans they are also searched for, as they
    // stand and of any length, in the request.
    void setSecrets(const QStringList& secrets);
    // The spans of the request text that hold secrets: the logs hide exactly these, and nothing else, of the
    // request.
    void setRequestSecrets(const QList<bsHelper::SecretRange>& ranges);

    // pStrServer is a host name or address, optionally followed by ":" and a port; an IPv6 address with a port
    // stands in brackets ("[::1]:8080"). "Connecting to " names the
    // server as passed; the later log lines name the host alone, and the trace records host and port as
    // "host:port". The connection is closed when the exchange ends.
    int Communicate(const QString& pStrServer, const QString& pStrMessage, int pResponseType);
    QString ServerAnswer() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
