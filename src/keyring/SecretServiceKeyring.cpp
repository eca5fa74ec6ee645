// The keyring through QtKeychain on the freedesktop Secret Service. QtKeychain answers a locked keyring whose
// unlocking the user refused as it answers a missing entry, and waits for the keyring without end: whether the
// service is there and whether its default collection is locked is asked over D-Bus directly, and each job is
// waited for with a timer.

#include "core/platform/Keyring.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <optional>

namespace {

const QString SecretService = QStringLiteral("org.freedesktop.secrets");
const QString DefaultCollection = QStringLiteral("/org/freedesktop/secrets/aliases/default");
constexpr int MillisecondsPerSecond = 1000;

// The default collection, where new entries go.
enum class Collection
{
    Unlocked,
    Locked,
    // None yet, or the service answers otherwise: a write makes the desktop ask for a new one.
    Unknown,
    NoService,
    NoAnswer
};

// Runs the thread's events but user input until the loop is quit.
void runEvents(QEventLoop& loop)
{
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

bool secretServiceOnBus(const QDBusConnection& bus)
{
    const QDBusConnectionInterface* daemon = bus.interface();
    return daemon->isServiceRegistered(SecretService).value() ||
           daemon->activatableServiceNames().value().contains(SecretService);
}

Collection collectionAfterError(const QDBusError& error)
{
    switch (error.type()) {
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
        return Collection::NoAnswer;
    case QDBusError::UnknownObject:
    case QDBusError::UnknownMethod:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownProperty:
        return Collection::Unknown;
    default:
        // The service's own errors are its answer; anything else (it could not be started) leaves no service.
        return error.name().startsWith(QStringLiteral("org.freedesktop.Secret.")) ? Collection::Unknown
                                                                                  : Collection::NoService;
    }
}

// Asks the service for its default collection's lock, starting the service when the bus can.
Collection defaultCollection()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !secretServiceOnBus(bus)) {
        return Collection::NoService;
    }
    QDBusMessage get = QDBusMessage::createMethodCall(
        SecretService, DefaultCollection, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.Secret.Collection") << QStringLiteral("Locked");
    // The call ends with an error of its own when its time is up.
    QDBusPendingCallWatcher watcher(bus.asyncCall(get, Keyring::AnswerSeconds * MillisecondsPerSecond));
    if (!watcher.isFinished()) {
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        runEvents(loop);
    }
    const QDBusPendingReply<QDBusVariant> reply = watcher;
    if (reply.isError()) {
        return collectionAfterError(reply.error());
    }
    return reply.value().variant().toBool() ? Collection::Locked : Collection::Unlocked;
}

// How long a job may take: a locked or missing collection makes the desktop ask the user first.
int waitSeconds(Collection collection)
{
    return collection == Collection::Unlocked ? Keyring::AnswerSeconds : Keyring::PromptSeconds;
}

Keyring::State stateOf(Collection collection)
{
    switch (collection) {
    case Collection::NoService:
        return Keyring::State::NoService;
    case Collection::NoAnswer:
        return Keyring::State::NoAnswer;
    case Collection::Locked:
        return Keyring::State::Locked;
    case Collection::Unlocked:
    case Collection::Unknown:
        break;
    }
    return Keyring::State::Open;
}

// What a finished job says of the keyring; Open for an entry found, written or missing.
Keyring::State stateOf(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoError:
    case QKeychain::EntryNotFound:
        return Keyring::State::Open;
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return Keyring::State::Locked;
    default:
        return Keyring::State::NoService;
    }
}

struct Outcome
{
    QKeychain::Error error = QKeychain::NoError;
    QString text{};
};

// Starts the job and waits for it; nothing when its time was up. The job deletes itself once it finishes, also
// when the keyring answers after the wait.
std::optional<Outcome> run(QKeychain::Job* job, int seconds)
{
    std::optional<Outcome> outcome;
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&outcome, &loop](QKeychain::Job* finished) {
        const auto* read = qobject_cast<const QKeychain::ReadPasswordJob*>(finished);
        outcome = Outcome{finished->error(), read != nullptr ? read->textData() : QString()};
        loop.quit();
    });
    QTimer::singleShot(seconds * MillisecondsPerSecond, &loop, &QEventLoop::quit);
    job->start();
    runEvents(loop);
    return outcome;
}

class SecretServiceKeyring final : public Keyring
{
public:
    State Check() override
    {
        // A locked keyring is there too: it is unlocked when a secret is read or saved.
        const State state = stateOf(defaultCollection());
        return state == State::Locked ? State::Open : state;
    }

    Reading Read(const QString& service, const QStringList& names) override
    {
        Collection collection = defaultCollection();
        if (collection == Collection::NoService || collection == Collection::NoAnswer) {
            return {stateOf(collection)};
        }
        Reading reading{State::Open};
        for (const QString& name : names) {
            auto* job = new QKeychain::ReadPasswordJob(service);
            job->setKey(name);
            const std::optional<Outcome> outcome = run(job, waitSeconds(collection));
            if (!outcome) {
                return {State::NoAnswer};
            }
            if (const State state = stateOf(outcome->error); state != State::Open) {
                return {state};
            }
            if (outcome->error == QKeychain::NoError) {
                reading.texts.insert(name, outcome->text);
            }
            // A locked collection whose unlocking was refused answers as if it held nothing: asking again would only
            // show the prompt again.
            if (collection == Collection::Locked) {
                collection = defaultCollection();
                if (collection != Collection::Unlocked) {
                    return {collection == Collection::Unknown ? State::Locked : stateOf(collection)};
                }
            }
        }
        return reading;
    }

    State Write(const QString& service, const QList<QPair<QString, QString>>& texts) override
    {
        Collection collection = defaultCollection();
        if (collection == Collection::NoService || collection == Collection::NoAnswer) {
            return stateOf(collection);
        }
        for (const auto& [name, text] : texts) {
            auto* job = new QKeychain::WritePasswordJob(service);
            job->setKey(name);
            job->setTextData(text);
            const std::optional<Outcome> outcome = run(job, waitSeconds(collection));
            if (!outcome) {
                return State::NoAnswer;
            }
            if (const State state = stateOf(outcome->error); state != State::Open) {
                return state;
            }
            // Written: the collection is there and unlocked now.
            collection = Collection::Unlocked;
        }
        return State::Open;
    }
};

} // namespace

Keyring* pelmora_keyring()
{
    static SecretServiceKeyring keyring;
    return &keyring;
}
