/*
 * Resolves a host name to addresses on a detached thread and reports back on the object's own
 * thread. The thread stores the addresses and the finished flag in a mutex-guarded shared block,
 * then writes to an eventfd that a QSocketNotifier watches; the notifier's activation emits
 * finished(). Both the thread and the object hold the block through a shared_ptr, so destroying
 * the object mid-lookup leaves the thread writing into state that is still alive.
 */
#include "net/HostLookup.h"

#include <QUrl>

#include <mutex>
#include <thread>

#include <netdb.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

// What the lookup thread and the object share; the last of the two to let go frees it.
struct HostLookup::Shared
{
    Shared() : eventFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~Shared()
    {
        if (eventFd >= 0) {
            ::close(eventFd);
        }
    }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

    const int eventFd;
    mutable std::mutex mutex;
    bool finished = false;
    QList<QHostAddress> addresses;
};

namespace {

QList<QHostAddress> resolve(const QByteArray& name)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // No AI_ADDRCONFIG: on a machine with only a loopback interface it would hide "localhost".
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    QList<QHostAddress> addresses;
    // An empty name returns no addresses without calling the resolver.
    if (name.isEmpty() || ::getaddrinfo(name.constData(), nullptr, &hints, &found) != 0) {
        return addresses;
    }
    // Repeated addresses are skipped, so the first occurrence keeps its place in the resolver's
    // order.
    for (const addrinfo* entry = found; entry; entry = entry->ai_next) {
        const QHostAddress address(entry->ai_addr);
        if (!address.isNull() && !addresses.contains(address)) {
            addresses.append(address);
        }
    }
    ::freeaddrinfo(found);
    return addresses;
}

} // namespace

HostLookup::HostLookup(const QString& host, QObject* parent) : QObject(parent), mShared(std::make_shared<Shared>())
{
    // Without an eventfd the lookup counts as finished at once with no addresses, and finished()
    // is never emitted.
    if (mShared->eventFd < 0) {
        mShared->finished = true;
        return;
    }
    mNotifier = std::make_unique<QSocketNotifier>(mShared->eventFd, QSocketNotifier::Read);
    connect(mNotifier.get(), &QSocketNotifier::activated, this, [this] {
        // The eventfd is never read, so it stays readable; disabling the notifier stops it firing
        // again.
        mNotifier->setEnabled(false);
        emit finished();
    });
    // Captures the shared block by value so it outlives this object; toAce gives the resolver the
    // ASCII form of an internationalized name.
    std::thread([shared = mShared, name = QUrl::toAce(host)] {
        QList<QHostAddress> addresses = resolve(name);
        {
            const std::lock_guard lock(shared->mutex);
            shared->addresses = std::move(addresses);
            shared->finished = true;
        }
        // Written after the flag is set, so isFinished() already holds when finished() is emitted.
        const quint64 one = 1;
        [[maybe_unused]] const ssize_t written = ::write(shared->eventFd, &one, sizeof one);
    }).detach();
}

HostLookup::~HostLookup() = default;

bool HostLookup::isFinished() const
{
    const std::lock_guard lock(mShared->mutex);
    return mShared->finished;
}

QList<QHostAddress> HostLookup::addresses() const
{
    const std::lock_guard lock(mShared->mutex);
    return mShared->addresses;
}
