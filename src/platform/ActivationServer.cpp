#include "platform/ActivationServer.h"

#include "platform/RuntimeFile.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace {

const QByteArray Request = QByteArrayLiteral("ACTIVATE\n");

} // namespace

ActivationServer::ActivationServer(const QString& title, QObject* parent)
    : QObject(parent), mPath(socketPath(title)), mServer(new QLocalServer(this))
{
    mServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(mServer, &QLocalServer::newConnection, this, &ActivationServer::readRequest);
}

ActivationServer::~ActivationServer() = default;

bool ActivationServer::listen()
{
    QLocalServer::removeServer(mPath);
    return mServer->listen(mPath);
}

void ActivationServer::readRequest()
{
    while (QLocalSocket* socket = mServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const auto answer = [this, socket] {
            if (socket->bytesAvailable() < Request.size()) {
                return;
            }
            if (socket->read(Request.size()) == Request) {
                emit activationRequested();
            }
            socket->disconnectFromServer();
        };
        connect(socket, &QLocalSocket::readyRead, this, answer);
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
