#include "core/platform/ActivationServer.h"

#include "core/platform/RuntimeFile.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QByteArray ShowRequest = QByteArrayLiteral("ACTIVATE");
const QByteArray OpenRequest = QByteArrayLiteral("OPEN ");
const QByteArray SelectionRequest = QByteArrayLiteral("SELECTION");
// The longest link handed on, in characters, and the longest request read, in bytes: a percent-encoded link of that
// length fits, a caller that never ends its line is dropped.
constexpr qsizetype MaxLinkLength = 4096;
constexpr qsizetype MaxRequestSize = 64 * 1024;
constexpr int AcceptRetryMs = 100;
constexpr unsigned long ConnectRetryMs = 5;

// The socket address of path; nothing when the path is empty or too long for one.
std::optional<sockaddr_un> addressOf(const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    sockaddr_un address{};
    if (file.isEmpty() || static_cast<size_t>(file.size()) >= sizeof address.sun_path) {
        return std::nullopt;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, file.constData(), static_cast<size_t>(file.size()));
    return address;
}

// Waits for one poll event on fd until the deadline; false on timeout or error.
bool waitFor(int fd, short events, const QDeadlineTimer& deadline)
{
    pollfd waiting{fd, events, 0};
    int ready = 0;
    do {
        ready = ::poll(&waiting, 1, static_cast<int>(deadline.remainingTime()));
    } while (ready < 0 && errno == EINTR);
    return ready == 1 && (waiting.revents & events) != 0;
}

// Connects to the listening instance. A full queue of callers refuses at once rather than making the caller wait, so
// the call is tried again until the deadline.
bool connectTo(int fd, const sockaddr_un& address, const QDeadlineTimer& deadline)
{
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            return true;
        }
        if (errno != EAGAIN || deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(ConnectRetryMs);
    }
}

// Hands the whole request to a connected socket; false when it cannot be written in time.
bool sendRequest(int fd, const QByteArray& request, const QDeadlineTimer& deadline)
{
    qsizetype sent = 0;
    while (sent < request.size()) {
        const ssize_t written =
            ::send(fd, request.constData() + sent, static_cast<size_t>(request.size() - sent), MSG_NOSIGNAL);
        if (written > 0) {
            sent += written;
        } else if (written < 0 && errno != EINTR && (errno != EAGAIN || !waitFor(fd, POLLOUT, deadline))) {
            return false;
        }
    }
    return true;
}

} // namespace

ActivationServer::ActivationServer(const QString& title, std::function<void(const ActivationRequest&)> onActivation)
    : mPath(socketPath(title)), mOnActivation(std::move(onActivation))
{}

ActivationServer::~ActivationServer()
{
    close();
}

void ActivationServer::close()
{
    for (auto& [connection, caller] : mCallers) {
        caller.notifier.reset();
        ::close(connection);
    }
    mCallers.clear();
    if (mListener >= 0) {
        mListenerNotifier.reset();
        ::close(mListener);
        mListener = -1;
        // The file may meanwhile be another instance's, as after a restart: only our own is removed.
        const QByteArray file = QFile::encodeName(mPath);
        struct stat now
        {};
        if (::lstat(file.constData(), &now) == 0 && now.st_dev == mSocketFile.st_dev &&
            now.st_ino == mSocketFile.st_ino) {
            ::unlink(file.constData());
        }
    }
}

bool ActivationServer::listen()
{
    close();
    const std::optional<sockaddr_un> address = addressOf(mPath);
    if (!address) {
        return false;
    }
    mListener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (mListener < 0) {
        return false;
    }
    ::unlink(address->sun_path);
    // Only this user may ask for the window: the socket file is made with the socket's own mode.
    const bool bound = ::fchmod(mListener, S_IRUSR | S_IWUSR) == 0 &&
                       ::bind(mListener, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0;
    if (!bound || ::lstat(address->sun_path, &mSocketFile) != 0 || ::listen(mListener, SOMAXCONN) != 0) {
        if (bound) {
            ::unlink(address->sun_path);
        }
        ::close(mListener);
        mListener = -1;
        return false;
    }
    mListenerNotifier = std::make_unique<QSocketNotifier>(mListener, QSocketNotifier::Read);
    QObject::connect(mListenerNotifier.get(), &QSocketNotifier::activated, mListenerNotifier.get(),
                     [this] { acceptCallers(); });
    return true;
}

void ActivationServer::acceptCallers()
{
    for (;;) {
        const int connection = ::accept4(mListener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (connection < 0 && (errno == EINTR || errno == ECONNABORTED)) {
            continue;
        }
        if (connection < 0) {
            // Out of descriptors, say: the waiting caller stays queued, and the server looks again a little later
            // rather than being woken for it at once, over and over.
            if (errno != EAGAIN) {
                mListenerNotifier->setEnabled(false);
                QTimer::singleShot(AcceptRetryMs, mListenerNotifier.get(),
                                   [notifier = mListenerNotifier.get()] { notifier->setEnabled(true); });
            }
            return;
        }
        Caller& caller = mCallers[connection];
        caller.notifier = std::make_unique<QSocketNotifier>(connection, QSocketNotifier::Read);
        QObject::connect(caller.notifier.get(), &QSocketNotifier::activated, caller.notifier.get(),
                         [this, connection] { readRequest(connection); });
    }
}

void ActivationServer::readRequest(int connection)
{
    Caller& caller = mCallers.at(connection);
    char buffer[4096];
    const ssize_t received = ::recv(connection, buffer, sizeof buffer, 0);
    if (received < 0 && (errno == EAGAIN || errno == EINTR)) {
        return;
    }
    if (received > 0) {
        caller.received.append(buffer, received);
        if (!caller.received.contains('\n') && caller.received.size() <= MaxRequestSize) {
            return;
        }
    }
    const std::optional<ActivationRequest> request = decodeRequest(caller.received);
    // The notifier is deleted later: this runs inside its own signal.
    caller.notifier->setEnabled(false);
    caller.notifier.release()->deleteLater();
    mCallers.erase(connection);
    ::close(connection);
    if (request) {
        mOnActivation(*request);
    }
}

QByteArray ActivationServer::encodeRequest(const ActivationRequest& request)
{
    switch (request.kind) {
    case ActivationRequest::Kind::OpenLink:
        return OpenRequest + request.link.left(MaxLinkLength).toUtf8().toPercentEncoding() + '\n';
    case ActivationRequest::Kind::Selection:
        return SelectionRequest + '\n';
    case ActivationRequest::Kind::Show:
        break;
    }
    return ShowRequest + '\n';
}

std::optional<ActivationRequest> ActivationServer::decodeRequest(const QByteArray& received)
{
    const qsizetype end = received.indexOf('\n');
    if (end < 0 || end > MaxRequestSize) {
        return std::nullopt;
    }
    const QByteArray line = received.left(end);
    if (line == ShowRequest) {
        return ActivationRequest{};
    }
    if (line == SelectionRequest) {
        return ActivationRequest{ActivationRequest::Kind::Selection, {}};
    }
    if (line.startsWith(OpenRequest)) {
        return ActivationRequest{ActivationRequest::Kind::OpenLink,
                                 QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(OpenRequest.size())))};
    }
    return std::nullopt;
}

bool ActivationServer::requestActivation(const QString& title, const ActivationRequest& request, int timeoutMs)
{
    const std::optional<sockaddr_un> address = addressOf(socketPath(title));
    if (!address) {
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    const QDeadlineTimer deadline(timeoutMs);
    const bool sent = connectTo(fd, *address, deadline) && sendRequest(fd, encodeRequest(request), deadline);
    ::close(fd);
    return sent;
}

QString ActivationServer::socketPath(const QString& title)
{
    return runtimefile::path(title, QStringLiteral(".socket"));
}
