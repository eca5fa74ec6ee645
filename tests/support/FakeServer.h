#pragma once
// A fake gateway for wire tests. It listens on 127.0.0.1 at a free port and runs on the test's own thread, so it
// serves while the code under test waits in a nested event loop. For every connection it records the exact bytes
// received and, once the request is complete (header block plus any Content-Length body), serves the canned
// answer: whole or in pieces, at once or late, then closing the connection or keeping it open.
//
//     FakeServer server;
//     ASSERT_TRUE(server.start());
//     server.setAnswer("HTTP/1.0 200 OK\r\n\r\nID: 1");
//     server.setCloseAfterAnswer(true);
//     ... Communicate(ParseServiceUrl("http://" + server.address()), request, 0) ...
//     EXPECT_EQ(server.requests().value(0), expectedBytes);

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QTcpSocket>

#include <chrono>
#include <memory>
#include <vector>

class QSslSocket;

class FakeServer : public QTcpServer
{
    Q_OBJECT

public:
    enum class Behaviour
    {
        Answer,      // reads the request, then serves the answer
        Silent,      // reads the request and never answers
        NotReading,  // accepts and never reads, so the client's data backs up
        Unreachable, // lets its connection queue fill up, so a further connection attempt never completes
        Endless,     // reads the request, then sends the answer over and over until the client goes
    };

    explicit FakeServer(QObject* parent = nullptr);

    // Starts listening with the behaviour set before; false when that failed. With a certificate every connection
    // speaks TLS.
    bool start();
    bool startTls(const QSslCertificate& certificate, const QSslKey& key);
    // "127.0.0.1:" and the port: a server name that carries its port.
    QString address() const;

    void setBehaviour(Behaviour behaviour) { mBehaviour = behaviour; }
    // The answer in one piece.
    void setAnswer(const QByteArray& answer);
    // One whole answer per connection, in the order the connections come; the last one serves any further ones.
    void setAnswers(const QList<QByteArray>& answers) { mAnswers = answers; }
    // The answer in pieces, one write each, "gap" apart.
    void setAnswerChunks(const QList<QByteArray>& chunks, std::chrono::milliseconds gap);
    // Time between the complete request and the first piece.
    void setAnswerDelay(std::chrono::milliseconds delay) { mDelay = delay; }
    // Closes the connection after the last piece; by default it stays open.
    void setCloseAfterAnswer(bool close) { mCloseAfterAnswer = close; }
    // Holds every answer until releaseAnswers().
    void setHoldAnswers(bool hold) { mHoldAnswers = hold; }
    void releaseAnswers();

    // The bytes received on each connection, in the order the connections came.
    const QList<QByteArray>& requests() const { return mRequests; }
    int connectionCount() const { return static_cast<int>(mRequests.size()); }
    // How many of them have ended, closed by either side.
    int closedCount() const { return mClosed; }

signals:
    // A connection's request is complete (header block and body); sent before any answer, also by a silent server.
    void requestArrived(qsizetype index);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void takeRequest(QSslSocket* socket, qsizetype index);
    void startAnswer(QSslSocket* socket);
    void sendPiece(QSslSocket* socket, qsizetype piece);
    void streamEndlessly(QSslSocket* socket);

    Behaviour mBehaviour = Behaviour::Answer;
    QList<QByteArray> mChunks;
    QList<QByteArray> mAnswers;
    std::chrono::milliseconds mGap{0};
    std::chrono::milliseconds mDelay{0};
    bool mCloseAfterAnswer = false;
    bool mHoldAnswers = false;
    QList<QPointer<QSslSocket>> mHeld;
    QSslCertificate mCertificate;
    QSslKey mKey;
    QList<QByteArray> mRequests;
    int mClosed = 0;
    std::vector<std::unique_ptr<QTcpSocket>> mQueueFillers;
};

// A throw-away certificate authority and a server certificate for 127.0.0.1 signed by it, made with the openssl
// tool. All null when the tool failed.
struct TestCertificates
{
    QSslCertificate authority;
    QSslCertificate server;
    QSslKey key;
};
TestCertificates createTestCertificates();
