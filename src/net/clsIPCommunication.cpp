#include "net/clsIPCommunication.h"

#include "core/platform/ProgramError.h"
#include "core/platform/codepage.h"
#include "core/transport/HttpHelpers.h"
#include "core/transport/SecretMask.h"
#include "net/HostLookup.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

namespace {

clsIPCommunication::WaitLimits gWaitLimits;

const QString ConnectPlace = QStringLiteral("clsIPCommunication:ConnectToServer");
const QString DataPlace = QStringLiteral("clsIPCommunication:DataArrival");
const QString Source = QStringLiteral("clsIPCommunication");
const QString EmptyLine = QStringLiteral("\r\n\r\n");
const QString HtmlCloseTag = QStringLiteral("</html>");
const QString ContentLengthHeader = QStringLiteral("Content-Length: ");

// The numbers the former socket control used for the same failures.
constexpr qint32 OutOfMemory = 7;
constexpr qint32 InvalidPropertyValue = 380;
constexpr qint32 ConnectionReset = 10054;
constexpr qint32 TimedOut = 10060;

constexpr qint64 ReadChunkBytes = 64 * 1024;

// Raised by a wait that a cancel ended; it leaves the exchange without an error of its own.
struct Cancelled
{};

// The value of a header's leading digits; 0 when there are none. A value too large to read can never be met.
qint64 headerNumber(QStringView text)
{
    const QStringView digits = bsHelper::LeadingDigits(text);
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    return ok || digits.isEmpty() ? value : std::numeric_limits<qint64>::max();
}

quint16 portNumber(int port)
{
    if (port < 1 || port > std::numeric_limits<quint16>::max()) {
        throw ProgramError(InvalidPropertyValue, Source, QStringLiteral("Invalid port: ") + QString::number(port));
    }
    return static_cast<quint16>(port);
}

std::chrono::milliseconds remaining(const QDeadlineTimer& deadline)
{
    return std::chrono::milliseconds(std::max<qint64>(deadline.remainingTime(), 0));
}

} // namespace

struct clsIPCommunication::Private
{
    Private(clsIPCommunication* owner, ExchangeLog& log) : q(owner), mLog(log)
    {
        quietTimer.setSingleShot(true);
        QObject::connect(&quietTimer, &QTimer::timeout, q, [this] {
            mBolAnswerDone = true;
            wake();
        });
    }

    ~Private() { closeConnection(); }

    int Communicate(const bsHelper::ServiceUrl& server, const QString& message, int responseType);
    bool ConnectToServer(const bsHelper::ServiceUrl& server);
    bool SendToServer(const QString& message);
    bool WaitForAnswer();
    void cancel();

    void useServer(const bsHelper::ServiceUrl& server);
    QList<QHostAddress> lookUp(const QDeadlineTimer& deadline);
    bool connectTo(const QHostAddress& address, const QDeadlineTimer& deadline);
    void createSocket();
    void closeConnection();
    bool connectionUp() const;
    bool requestHandedOver() const;
    bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit);
    void wake();

    void onDataArrival();
    void onClose();
    void onError(QAbstractSocket::SocketError error);
    void onCertificateErrors(const QList<QSslError>& errors);
    void takeData();
    void logReceived(const QString& text);
    void flushHeldLog();
    void applyEndRule(qsizetype previousSize);
    bool contentLengthMet() const;
    bool contentLengthShort() const;
    bool bodyBegun() const;
    // A status that never carries a body (1xx, 204, 304).
    bool announcesNoBody() const;

    QString maskRequest(const QString& request) const;
    // The writes below never throw: a line that cannot be written is lost and the exchange goes on.
    void log(const QString& text, bool force);
    void trace(bool sent, const QString& body);
    void writeAppLog(const QString& masked, bool force);
    void writeTrace(bool sent, const QString& maskedBody);
    // Records the error being handled; called inside a catch block.
    void recordError(const QString& place);
    QString traceHead() const { return mStrHost + QLatin1Char(':') + QString::number(mRemotePort); }

    clsIPCommunication* q;
    ExchangeLog& mLog;
    // A plain TCP socket for http; TLS, and with it the SSL libraries, only for https.
    std::unique_ptr<QTcpSocket> socket;
    bool mBolTls = false;
    QStringList secrets;
    std::optional<QList<bsHelper::SecretRange>> requestSecrets;

    // The host and port of the current exchange, as the log lines show them.
    QString mStrHost;
    quint16 mRemotePort = 0;

    qint64 mLngRequestBytes = 0;
    qint64 mLngBytesWritten = 0;

    QString answer;
    // The end of the received text that could begin a secret, kept out of the log until the next chunk shows
    // whether it does.
    QString heldLogText;
    bool mBolAnswerDone = false;
    bool mBolEndAtHtmlClose = false;
    bool mBolEndAtContentLength = false;
    bool mBolConnectionEnded = false;
    bool mBolTooLong = false;
    bool mBolCancelled = false;
    // Position of the empty line after the headers, and the Content-Length found before it (-1: none yet).
    qsizetype headerEnd = -1;
    qint64 contentLength = -1;

    QTimer quietTimer;
    QEventLoop* waitLoop = nullptr;
};

int clsIPCommunication::Private::Communicate(const bsHelper::ServiceUrl& server, const QString& message,
                                             int responseType)
{
    // The end rule is in force before any answer data is taken in.
    if (responseType == FirstData || responseType == HtmlClose || responseType == ContentLength) {
        mBolEndAtHtmlClose = responseType == HtmlClose;
        mBolEndAtContentLength = responseType == ContentLength;
    }
    mLog.BeginExchange();
    mBolCancelled = false;
    int result = COMM_OK;
    try {
        if (!ConnectToServer(server)) {
            result = COMM_NO_CONNECTION;
        } else if (!SendToServer(message)) {
            result = COMM_SEND_FAILED;
        } else if (!WaitForAnswer()) {
            result = COMM_NO_ANSWER;
        }
    } catch (const Cancelled&) {
        log(QStringLiteral("Exchange with ") + mStrHost + QStringLiteral(" cancelled"), false);
        result = COMM_CANCELLED;
    }
    // Nothing is taken in after the exchange has ended.
    closeConnection();
    flushHeldLog();
    mLog.EndExchange();
    return result;
}

bool clsIPCommunication::Private::ConnectToServer(const bsHelper::ServiceUrl& server)
{
    try {
        log(QStringLiteral("Connecting to ") + server.host, false);
        answer.clear();
        mBolAnswerDone = false;
        mBolConnectionEnded = false;
        mBolTooLong = false;
        headerEnd = -1;
        contentLength = -1;
        useServer(server);
        // One bound for the name lookup and the connection attempts together.
        const QDeadlineTimer deadline(gWaitLimits.connection);
        const QList<QHostAddress> addresses = lookUp(deadline);
        if (addresses.isEmpty()) {
            log(QStringLiteral("Communication Error ") + QString::number(QAbstractSocket::HostNotFoundError) +
                    QStringLiteral(":Host not found"),
                true);
            return false;
        }
        for (const QHostAddress& address : addresses) {
            if (connectTo(address, deadline)) {
                return true;
            }
        }
        return false;
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        recordError(ConnectPlace);
        return false;
    }
}

// The addresses of the server; a host name is looked up within the deadline.
QList<QHostAddress> clsIPCommunication::Private::lookUp(const QDeadlineTimer& deadline)
{
    const QHostAddress literal(mStrHost);
    if (!literal.isNull()) {
        return {literal};
    }
    HostLookup lookup(mStrHost);
    QObject::connect(&lookup, &HostLookup::finished, q, [this] { wake(); });
    if (!waitFor([&lookup] { return lookup.isFinished(); }, remaining(deadline))) {
        throw ProgramError(TimedOut, Source, QStringLiteral("Host name lookup timed out"));
    }
    return lookup.addresses();
}

// One connection attempt; false when this address refused, so the next may be tried.
bool clsIPCommunication::Private::connectTo(const QHostAddress& address, const QDeadlineTimer& deadline)
{
    createSocket();
    mBolConnectionEnded = false;
    if (auto* tls = qobject_cast<QSslSocket*>(socket.get())) {
        // The certificate is checked against the name the user gave.
        tls->connectToHostEncrypted(address.toString(), mRemotePort, mStrHost);
    } else {
        socket->connectToHost(address, mRemotePort);
    }
    if (!waitFor([this] { return connectionUp() || mBolConnectionEnded; }, remaining(deadline))) {
        throw ProgramError(TimedOut, Source, QStringLiteral("Connection timed out"));
    }
    // The socket reports a close by the server as no error of its own.
    if (!connectionUp() && socket->error() == QAbstractSocket::RemoteHostClosedError) {
        throw ProgramError(ConnectionReset, Source, QStringLiteral("Connection closed by the server"));
    }
    return connectionUp();
}

bool clsIPCommunication::Private::SendToServer(const QString& message)
{
    try {
        if (mLog.WritesAppLog(false) || mLog.WritesTrace()) {
            const QString shown = maskRequest(message);
            writeAppLog(QStringLiteral("Send: ") + shown, false);
            writeTrace(true, shown);
        }
        const QByteArray bytes = codepage::toAnsi(message);
        mLngRequestBytes = bytes.size();
        mLngBytesWritten = 0;
        if (!connectionUp() || socket->write(bytes) != bytes.size()) {
            throw ProgramError(socket->error(), Source, socket->errorString());
        }
        // Done when the connection has taken the whole request, or the server has already answered.
        const bool ended = waitFor([this] { return requestHandedOver() || mBolConnectionEnded || !answer.isEmpty(); },
                                   gWaitLimits.connection);
        if (requestHandedOver() || !answer.isEmpty()) {
            return true;
        }
        if (ended) {
            throw ProgramError(ConnectionReset, Source, QStringLiteral("Connection closed while sending"));
        }
        throw ProgramError(TimedOut, Source, QStringLiteral("Send timed out"));
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        recordError(ConnectPlace);
        return false;
    }
}

bool clsIPCommunication::Private::WaitForAnswer()
{
    waitFor([this] { return mBolAnswerDone || mBolConnectionEnded || mBolTooLong; }, gWaitLimits.answer);
    if (mBolTooLong) {
        return false;
    }
    // A server that closes after sending has said all it will say, unless it announced more than it sent.
    return mBolAnswerDone || (mBolConnectionEnded && !answer.isEmpty() && !contentLengthShort());
}

// Host, port and TLS of the exchange as the service URL gives them.
void clsIPCommunication::Private::useServer(const bsHelper::ServiceUrl& server)
{
    mStrHost = server.hostName;
    mBolTls = server.tls;
    mRemotePort = portNumber(server.port);
}

void clsIPCommunication::Private::createSocket()
{
    closeConnection();
    if (mBolTls) {
        auto tls = std::make_unique<QSslSocket>();
        tls->setPeerVerifyMode(QSslSocket::VerifyPeer);
        QObject::connect(tls.get(), &QSslSocket::sslErrors, q,
                         [this](const QList<QSslError>& errors) { onCertificateErrors(errors); });
        QObject::connect(tls.get(), &QSslSocket::encrypted, q, [this] { wake(); });
        socket = std::move(tls);
    } else {
        socket = std::make_unique<QTcpSocket>();
    }
    socket->setReadBufferSize(ReadChunkBytes);
    QObject::connect(socket.get(), &QTcpSocket::readyRead, q, [this] { onDataArrival(); });
    QObject::connect(socket.get(), &QTcpSocket::disconnected, q, [this] { onClose(); });
    QObject::connect(socket.get(), &QTcpSocket::errorOccurred, q,
                     [this](QAbstractSocket::SocketError error) { onError(error); });
    QObject::connect(socket.get(), &QTcpSocket::stateChanged, q, [this](QAbstractSocket::SocketState state) {
        mBolConnectionEnded = state == QAbstractSocket::UnconnectedState;
        wake();
    });
    QObject::connect(socket.get(), &QTcpSocket::connected, q, [this] { wake(); });
    // Counts the request's bytes as the connection takes them (after encryption, for TLS).
    QObject::connect(socket.get(), &QTcpSocket::bytesWritten, q, [this](qint64 written) {
        mLngBytesWritten += written;
        wake();
    });
}

// Our own close is no event of the exchange: the signals go first, so nothing is logged or taken in. The socket
// object stays, since this may run inside one of its own signals.
void clsIPCommunication::Private::closeConnection()
{
    quietTimer.stop();
    if (socket) {
        socket->disconnect(q);
        socket->abort();
    }
}

bool clsIPCommunication::Private::connectionUp() const
{
    const auto* tls = qobject_cast<const QSslSocket*>(socket.get());
    return socket && socket->state() == QAbstractSocket::ConnectedState && (tls == nullptr || tls->isEncrypted());
}

bool clsIPCommunication::Private::requestHandedOver() const
{
    return mLngBytesWritten >= mLngRequestBytes;
}

// Runs a nested event loop until done() holds or the limit passes; the loop sleeps between events. A cancel
// during the wait raises Cancelled, whatever else happened meanwhile.
bool clsIPCommunication::Private::waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const QDeadlineTimer deadline(limit);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    waitLoop = &loop;
    while (!done() && !mBolCancelled && !deadline.hasExpired()) {
        timer.start(std::chrono::milliseconds(std::max<qint64>(deadline.remainingTime(), 0)));
        loop.exec();
    }
    waitLoop = nullptr;
    if (mBolCancelled) {
        throw Cancelled{};
    }
    return done();
}

void clsIPCommunication::Private::cancel()
{
    mBolCancelled = true;
    closeConnection();
    wake();
}

void clsIPCommunication::Private::wake()
{
    if (waitLoop) {
        waitLoop->quit();
    }
}

void clsIPCommunication::Private::onDataArrival()
{
    try {
        takeData();
    } catch (...) {
        recordError(DataPlace);
    }
    wake();
}

void clsIPCommunication::Private::takeData()
{
    const QString chunk = codepage::fromAnsi(socket->readAll());
    if (chunk.isEmpty()) {
        return;
    }
    if (answer.size() + chunk.size() > MaxAnswerBytes) {
        mBolTooLong = true;
        closeConnection();
        throw ProgramError(OutOfMemory, Source,
                           QStringLiteral("Answer longer than ") + QString::number(MaxAnswerBytes) +
                               QStringLiteral(" bytes, connection closed"));
    }
    const qsizetype previousSize = answer.size();
    answer.append(chunk);
    applyEndRule(previousSize);
    if (!mLog.WritesAppLog(false) && !mLog.WritesTrace()) {
        return;
    }
    const QString received = std::exchange(heldLogText, QString()) + chunk;
    const qsizetype shown = bsHelper::MaskableLength(received, secrets);
    heldLogText = received.mid(shown);
    log(QStringLiteral("Receiving data from ") + mStrHost, false);
    logReceived(received.left(shown));
}

void clsIPCommunication::Private::logReceived(const QString& text)
{
    if (!text.isEmpty()) {
        log(text, false);
        trace(false, text);
    }
}

void clsIPCommunication::Private::flushHeldLog()
{
    logReceived(std::exchange(heldLogText, QString()));
}

// Looks only at the text that the new chunk can have changed, so an answer in many small chunks costs no more
// than one in a single chunk.
void clsIPCommunication::Private::applyEndRule(qsizetype previousSize)
{
    if (headerEnd < 0) {
        headerEnd = answer.indexOf(EmptyLine, std::max<qsizetype>(previousSize - (EmptyLine.size() - 1), 0));
        if (headerEnd >= 0) {
            const qsizetype header = answer.left(headerEnd).indexOf(ContentLengthHeader, 0, Qt::CaseInsensitive);
            contentLength =
                header < 0 ? -1 : headerNumber(QStringView(answer).mid(header + ContentLengthHeader.size()));
        }
    }
    if (mBolEndAtHtmlClose) {
        const qsizetype from = std::max<qsizetype>(previousSize - (HtmlCloseTag.size() - 1), 0);
        mBolAnswerDone = mBolAnswerDone || answer.indexOf(HtmlCloseTag, from, Qt::CaseInsensitive) >= 0;
    } else if (mBolEndAtContentLength) {
        mBolAnswerDone = contentLengthMet();
    } else {
        // First data: take what follows until the Content-Length is met, the server closes, or, once the header
        // block is complete and announces no length, it falls quiet after the body has begun: a body may follow its
        // header block after a pause.
        mBolAnswerDone = contentLengthMet();
        if (headerEnd >= 0 && contentLength < 0 && (bodyBegun() || announcesNoBody())) {
            quietTimer.start(gWaitLimits.quietGap);
        }
    }
}

bool clsIPCommunication::Private::bodyBegun() const
{
    return headerEnd >= 0 && answer.size() > headerEnd + EmptyLine.size();
}

bool clsIPCommunication::Private::announcesNoBody() const
{
    QString code;
    QString statusText;
    bsHelper::ParseStatusLine(answer.left(headerEnd + EmptyLine.size()), code, statusText);
    return code.startsWith(QLatin1Char('1')) || code == QStringLiteral("204") || code == QStringLiteral("304");
}

bool clsIPCommunication::Private::contentLengthMet() const
{
    return headerEnd >= 0 && contentLength >= 0 && answer.size() - headerEnd - EmptyLine.size() >= contentLength;
}

bool clsIPCommunication::Private::contentLengthShort() const
{
    return headerEnd >= 0 && contentLength >= 0 && !contentLengthMet();
}

void clsIPCommunication::Private::onClose()
{
    try {
        // What arrived together with the close is still part of the answer, and nothing follows it.
        takeData();
    } catch (...) {
        recordError(DataPlace);
    }
    flushHeldLog();
    log(QStringLiteral("Connection Closed"), false);
    wake();
}

void clsIPCommunication::Private::onError(QAbstractSocket::SocketError error)
{
    // A close by the server is reported as its own event.
    if (error != QAbstractSocket::RemoteHostClosedError) {
        log(QStringLiteral("Communication Error ") + QString::number(error) + QLatin1Char(':') + socket->errorString(),
            true);
    }
    wake();
}

void clsIPCommunication::Private::onCertificateErrors(const QList<QSslError>& errors)
{
    QStringList reasons;
    for (const QSslError& error : errors) {
        reasons.append(error.errorString());
    }
    log(QStringLiteral("Certificate of ") + mStrHost + QStringLiteral(" refused: ") +
            reasons.join(QStringLiteral("; ")),
        true);
}

QString clsIPCommunication::Private::maskRequest(const QString& request) const
{
    return requestSecrets ? bsHelper::MaskRanges(request, *requestSecrets) : bsHelper::MaskSecrets(request, secrets);
}

void clsIPCommunication::Private::log(const QString& text, bool force)
{
    if (!mLog.WritesAppLog(force)) {
        return;
    }
    writeAppLog(bsHelper::MaskEchoes(text, secrets), force);
}

void clsIPCommunication::Private::trace(bool sent, const QString& body)
{
    if (!mLog.WritesTrace()) {
        return;
    }
    writeTrace(sent, bsHelper::MaskEchoes(body, secrets));
}

void clsIPCommunication::Private::writeAppLog(const QString& masked, bool force)
{
    if (!mLog.WritesAppLog(force)) {
        return;
    }
    try {
        mLog.WriteAppLog(masked, force);
    } catch (...) {
        return;
    }
}

void clsIPCommunication::Private::writeTrace(bool sent, const QString& maskedBody)
{
    if (!mLog.WritesTrace()) {
        return;
    }
    try {
        mLog.WriteTrace(sent, bsHelper::MaskEchoes(traceHead(), secrets), maskedBody);
    } catch (...) {
        return;
    }
}

void clsIPCommunication::Private::recordError(const QString& place)
{
    try {
        mLog.LogError(place);
    } catch (...) {
        return;
    }
}

void clsIPCommunication::setWaitLimits(const WaitLimits& limits)
{
    gWaitLimits = limits;
}

clsIPCommunication::WaitLimits clsIPCommunication::waitLimits()
{
    return gWaitLimits;
}

clsIPCommunication::clsIPCommunication(ExchangeLog& log, QObject* parent)
    : QObject(parent), d(std::make_unique<Private>(this, log))
{}

clsIPCommunication::~clsIPCommunication() = default;

void clsIPCommunication::setSecrets(const QStringList& secrets)
{
    d->secrets = secrets;
}

void clsIPCommunication::setRequestSecrets(const QList<bsHelper::SecretRange>& ranges)
{
    d->requestSecrets = ranges;
}

int clsIPCommunication::Communicate(const bsHelper::ServiceUrl& server, const QString& pStrMessage, int pResponseType)
{
    return d->Communicate(server, pStrMessage, pResponseType);
}

void clsIPCommunication::Cancel()
{
    d->cancel();
}

QString clsIPCommunication::ServerAnswer() const
{
    return d->answer;
}

Exchange* pelmora_create_exchange(ExchangeLog* log)
{
    return new clsIPCommunication(*log);
}
