#pragma once
// One request/answer exchange with one server over TCP (or TLS): connect, send the complete request text, collect
// the answer until the caller's end rule is met, and report one of four results. The waits run a nested event
// loop, so the windows stay alive and no CPU is used while waiting.

#include <QObject>
#include <QString>
#include <QStringList>

class clsIPCommunication : public QObject
{
    Q_OBJECT

public:
    enum Result { COMM_OK = 1, COMM_NO_CONNECTION = 2, COMM_SEND_FAILED = 3, COMM_NO_ANSWER = 4 };
    // End rules: the answer is complete at the first data, at "</html>", or when the Content-Length is met.
    enum ResponseType { FirstData = 0, HtmlClose = 1, ContentLength = 2 };

    explicit clsIPCommunication(QObject* parent = nullptr);
    ~clsIPCommunication() override;

    // Remote port for the next Communicate; 80 unless set (443 for TLS, or the port written after the host).
    qint32 Port() const;
    void setPort(qint32 port);
    // Sends over TLS with the peer's certificate verified against the system's trust store.
    void setTls(bool useTls);
    // Texts shown as "*****" wherever the exchange is written to a log.
    void setSecrets(const QStringList& secrets);

    // pStrServer is a host name or address, optionally followed by ":" and a port.
    int Communicate(const QString& pStrServer, const QString& pStrMessage, int pResponseType);
    QString ServerAnswer() const;

private:
    struct Private;
    Private* d;
};
