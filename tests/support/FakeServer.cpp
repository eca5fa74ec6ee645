/*
 * Serves canned answers to local connections over plain TCP, or over TLS when a certificate was
 * given. incomingConnection wraps each accepted descriptor in a QSslSocket, reserves that
 * connection's slot in mRequests and sends its reads to takeRequest. The moment a request becomes
 * complete, takeRequest signals, picks that connection's answer, and either holds the socket or
 * hands it to startAnswer. startAnswer waits mDelay and then streams endlessly or walks mChunks
 * through sendPiece, which schedules itself mGap apart. The behaviour, certificate and answers are
 * read at these points, so they count only when set before the connection reaches them.
 */
#include "support/FakeServer.h"

#include "support/TestEnvironment.h"

#include <QFile>
#include <QProcess>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// True once the header block and as many body bytes as its Content-Length header says have arrived.
bool requestComplete(const QByteArray& request)
{
    // Until the blank line that ends the header block has arrived, the request cannot be complete.
    const qsizetype headerEnd = request.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        return false;
    }
    // Lowercasing matches the header name whatever its case, and the first occurrence anywhere in
    // the block counts.
    const QByteArray header = request.left(headerEnd).toLower();
    const QByteArray name = "content-length:";
    const qsizetype at = header.indexOf(name);
    if (at < 0) {
        // Without Content-Length the request ends with its header block, as a GET does.
        return true;
    }
    // On the last header line there is no '\r' left in the block, so lineEnd is -1; the length
    // passed to mid is then negative, and mid returns everything to the end of the block.
    const qsizetype lineEnd = header.indexOf('\r', at);
    const qsizetype bodyLength = header.mid(at + name.size(), lineEnd - at - name.size()).trimmed().toLongLong();
    // Example: "POST / HTTP/1.0\r\nContent-Length: 5\r\n\r\nab" has headerEnd 34 and 2 body bytes,
    // so it is not complete until 3 more bytes arrive. A value that is not a number reads as 0, so
    // the request is complete at the header end.
    return request.size() - headerEnd - 4 >= bodyLength;
}

// Runs openssl in the folder so that relative file names resolve there. It succeeds only on a
// normal exit with code 0 within 30 s.
bool runOpenssl(const QString& folder, const QStringList& arguments)
{
    QProcess openssl;
    openssl.setWorkingDirectory(folder);
    openssl.start(QStringLiteral("openssl"), arguments);
    return openssl.waitForFinished(30000) && openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0;
}

} // namespace

FakeServer::FakeServer(QObject* parent) : QTcpServer(parent) {}

bool FakeServer::start()
{
    // Every behaviour except Unreachable simply listens; port 0 takes a free port.
    if (mBehaviour != Behaviour::Unreachable) {
        return listen(QHostAddress::LocalHost, 0);
    }
    // The system queues one connection that nobody accepts; it drops the attempts after that unanswered.
    setListenBacklogSize(0);
    if (!listen(QHostAddress::LocalHost, 0)) {
        return false;
    }
    // With accepting paused, queued connections never reach incomingConnection and stay in the
    // system's queue.
    pauseAccepting();
    // Opens filler connections until one fails to connect within 200 ms. All of them are kept in
    // mQueueFillers, so the queued ones stay queued for the life of the server.
    for (bool queued = true; queued;) {
        auto& filler = mQueueFillers.emplace_back(std::make_unique<QTcpSocket>());
        filler->connectToHost(QHostAddress::LocalHost, serverPort());
        queued = filler->waitForConnected(200);
    }
    return true;
}

bool FakeServer::startTls(const QSslCertificate& certificate, const QSslKey& key)
{
    // incomingConnection switches to TLS whenever mCertificate is not null, so a later start() on
    // this object also speaks TLS.
    mCertificate = certificate;
    mKey = key;
    return start();
}

QString FakeServer::address() const
{
    return QStringLiteral("127.0.0.1:") + QString::number(serverPort());
}

void FakeServer::setAnswer(const QByteArray& answer)
{
    // Replaces any pieces set before. takeRequest calls this too when answers were set, so a list
    // of answers overrides earlier chunks.
    setAnswerChunks({answer}, std::chrono::milliseconds(0));
}

void FakeServer::setAnswerChunks(const QList<QByteArray>& chunks, std::chrono::milliseconds gap)
{
    mChunks = chunks;
    mGap = gap;
}

// The hold is switched off first, so requests completing from now on are answered at once.
void FakeServer::releaseAnswers()
{
    mHoldAnswers = false;
    // A held socket deletes itself after disconnecting; the QPointer is then null and the socket
    // is skipped.
    for (const QPointer<QSslSocket>& socket : std::as_const(mHeld)) {
        if (socket) {
            startAnswer(socket);
        }
    }
    mHeld.clear();
}

void FakeServer::incomingConnection(qintptr descriptor)
{
    // The socket is a child of the server and deletes itself once disconnected.
    auto* socket = new QSslSocket(this);
    socket->setSocketDescriptor(descriptor);
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    // Counts disconnections from either side, including connections that were never read.
    connect(socket, &QSslSocket::disconnected, this, [this] { ++mClosed; });
    // The slot is added before any read, so connectionCount includes NotReading connections. The
    // index stays valid because mRequests is only ever appended to.
    const qsizetype index = mRequests.size();
    mRequests.append(QByteArray());
    if (mBehaviour == Behaviour::NotReading) {
        // Qt stops reading from the connection once this tiny buffer is full.
        socket->setReadBufferSize(1);
        return;
    }
    // The connection belongs to the socket, so the raw pointer in the lambda is never used after
    // the socket is gone.
    connect(socket, &QSslSocket::readyRead, this, [this, socket, index] { takeRequest(socket, index); });
    // Certificate and key must be set before server encryption starts; readyRead then delivers
    // decrypted bytes.
    if (!mCertificate.isNull()) {
        socket->setLocalCertificate(mCertificate);
        socket->setPrivateKey(mKey);
        socket->startServerEncryption();
    }
}

void FakeServer::takeRequest(QSslSocket* socket, qsizetype index)
{
    QByteArray& request = mRequests[index];
    // Bytes arriving after completion are still recorded but trigger no second signal or answer.
    const bool wasComplete = requestComplete(request);
    request.append(socket->readAll());
    if (wasComplete || !requestComplete(request)) {
        return;
    }
    emit requestArrived(index);
    if (mBehaviour == Behaviour::Silent) {
        return;
    }
    if (!mAnswers.isEmpty()) {
        // The answer is chosen by connection index. Example: with answers {A, B}, connections 0, 1
        // and 2 get A, B and B.
        setAnswer(mAnswers.value(index, mAnswers.last()));
    }
    // Silent has already returned above, so only answering behaviours reach the hold.
    if (mHoldAnswers) {
        mHeld.append(socket);
    } else {
        startAnswer(socket);
    }
}

void FakeServer::startAnswer(QSslSocket* socket)
{
    // The timer's context is the socket, so the answer is dropped if the socket is deleted first;
    // even a delay of 0 defers the answer to the event loop.
    QTimer::singleShot(mDelay, socket, [this, socket] {
        if (mBehaviour == Behaviour::Endless) {
            streamEndlessly(socket);
        } else {
            sendPiece(socket, 0);
        }
    });
}

void FakeServer::sendPiece(QSslSocket* socket, qsizetype piece)
{
    // With no pieces nothing is written and the connection is closed if asked. Example: three
    // pieces with a 100 ms gap go out at 0, 100 and 200 ms, then the close follows.
    if (piece < mChunks.size()) {
        socket->write(mChunks.at(piece));
        socket->flush();
    }
    if (piece + 1 < mChunks.size()) {
        QTimer::singleShot(mGap, socket, [this, socket, piece] { sendPiece(socket, piece + 1); });
    } else if (mCloseAfterAnswer) {
        socket->disconnectFromHost();
    }
}

void FakeServer::streamEndlessly(QSslSocket* socket)
{
    // Only the first piece is repeated; with no pieces at all, 16 KiB of 'x' is used.
    const QByteArray piece = mChunks.value(0, QByteArray(16 * 1024, 'x'));
    // Keeps a little queued, topping up as the client takes it.
    const auto topUp = [socket, piece] {
        // Example: a 16 KiB piece is written until at least 64 KiB is queued. An empty first piece
        // writes nothing, because 0 < 0 is false.
        while (socket->bytesToWrite() < 4 * piece.size()) {
            socket->write(piece);
        }
    };
    // Each time the client drains some data the queue is topped up again; the connection is never
    // closed from this side.
    connect(socket, &QSslSocket::bytesWritten, socket, topUp);
    topUp();
}

TestCertificates createTestCertificates()
{
    // The folder is removed on return, after the files are read into memory.
    QTemporaryDir folder;
    const QString dir = folder.path();
    QFile extensions(dir + QStringLiteral("/server.ext"));
    if (!extensions.open(QIODevice::WriteOnly) || extensions.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                                                                   "basicConstraints=CA:FALSE\n"
                                                                   "extendedKeyUsage=serverAuth\n") < 0) {
        return TestCertificates();
    }
    extensions.close();
    // An unencrypted P-256 key (-nodes), so the key files can be read back without a passphrase.
    const QStringList ecKey = {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                               QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    const bool made =
        runOpenssl(dir, QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey +
                            QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
                                        QStringLiteral("ca.crt"), QStringLiteral("-days"), QStringLiteral("2"),
                                        QStringLiteral("-subj"), QStringLiteral("/CN=Fake Gateway Test CA"),
                                        QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                                        QStringLiteral("-addext"),
                                        QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")}) &&
        runOpenssl(dir, QStringList{QStringLiteral("req")} + ecKey +
                            QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"), QStringLiteral("-out"),
                                        QStringLiteral("server.csr"), QStringLiteral("-subj"),
                                        QStringLiteral("/CN=127.0.0.1")}) &&
        runOpenssl(dir, {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                         QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.crt"),
                         QStringLiteral("-CAkey"), QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"),
                         QStringLiteral("-out"), QStringLiteral("server.crt"), QStringLiteral("-days"),
                         QStringLiteral("2"), QStringLiteral("-extfile"), QStringLiteral("server.ext")});
    // A default-constructed result, in which the certificates and the key are all null.
    if (!made) {
        return TestCertificates();
    }
    return {QSslCertificate(testenv::readFile(dir + QStringLiteral("/ca.crt"))),
            QSslCertificate(testenv::readFile(dir + QStringLiteral("/server.crt"))),
            QSslKey(testenv::readFile(dir + QStringLiteral("/server.key")), QSsl::Ec)};
}
