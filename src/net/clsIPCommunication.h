#pragma once
// One request/answer exchange with one server over TCP (or TLS): connect, send the complete request text, collect
// the answer until the caller's end rule is met, and report one of five results. The waits run a nested event
// loop, so the windows stay alive and no CPU is used while waiting, and a handler running there may cancel the
// exchange. Built into the network library; the program reaches it through Exchange::Create.

#include "core/transport/Exchange.h"
#include "core/transport/ExchangeLog.h"

#include <QObject>

#include <chrono>

class clsIPCommunication : public QObject, public Exchange
{
    Q_OBJECT

public:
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

    // Writes its log lines to the given log, which must outlive the object.
    explicit clsIPCommunication(ExchangeLog& log, QObject* parent = nullptr);
    ~clsIPCommunication() override;

    void setSecrets(const QStringList& secrets) override;
    void setRequestSecrets(const QList<bsHelper::SecretRange>& ranges) override;
    int Communicate(const bsHelper::ServiceUrl& server, const QString& pStrMessage, int pResponseType) override;
    void Cancel() override;
    QString ServerAnswer() const override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
