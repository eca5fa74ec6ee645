/*
 * Lets a second start of the program reach the first over a local socket. The first instance
 * constructs the server and calls listen, and each connection that sends exactly the request line
 * runs the activation callback. requestActivation is the client side, with its own socket and
 * blocking waits.
 */
#include "platform/ActivationServer.h"

#include "platform/RuntimeFile.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace {

const QByteArray Request = QByteArrayLiteral("ACTIVATE\n");

} // namespace

ActivationServer::ActivationServer(const QString& title, std::function<void()> onActivation)
    : mPath(socketPath(title)), mOnActivation(std::move(onActivation)), mServer(std::make_unique<QLocalServer>())
{
    // UserAccessOption limits connections to the user running the server.
    mServer->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(mServer.get(), &QLocalServer::newConnection, mServer.get(), [this] { acceptRequests(); });
}

ActivationServer::~ActivationServer() = default;

bool ActivationServer::listen()
{
    QLocalServer::removeServer(mPath);
    return mServer->listen(mPath);
}

void ActivationServer::acceptRequests()
{
    while (QLocalSocket* socket = mServer->nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A request may arrive in pieces: the lambda runs on each readyRead and does nothing until
        // the whole request line is buffered.
        const auto answer = [this, socket] {
            if (socket->bytesAvailable() < Request.size()) {
                return;
            }
            if (socket->read(Request.size()) == Request) {
                mOnActivation();
            }
            socket->disconnectFromServer();
        };
        QObject::connect(socket, &QLocalSocket::readyRead, mServer.get(), answer);
        // Data may already be buffered before readyRead was connected, so the first check runs at
        // once.
        answer();
    }
}

bool ActivationServer::requestActivation(const QString& title, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath(title));
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    socket.write(Request);
    const bool written = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return written;
}

QString ActivationServer::socketPath(const QString& title)
{
    return runtimefile::path(title, QStringLiteral(".socket"));
}
