/*
 * Drives the test's secret-service daemon: entries go through the secret-tool command, locking and
 * unlocking go over the session D-Bus, and freezing and resuming send stop and continue signals to
 * the process id in PELMORA_TEST_KEYRING_PID. Tool runs and bus calls block until the tool ends or
 * the bus replies.
 */
#include "support/TestKeyring.h"

#include "support/TestEnvironment.h"
#include "winapi/RegistryDatabase.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QProcess>

#include <csignal>

namespace {

const QString SecretService = QStringLiteral("org.freedesktop.secrets");
const QString ServicePath = QStringLiteral("/org/freedesktop/secrets");
const QString LoginCollection = QStringLiteral("/org/freedesktop/secrets/collection/login");

// Starts secret-tool with the attributes QtKeychain files an entry under.
void secretTool(QProcess& tool, const QStringList& command, const QString& service, const QString& name)
{
    // The command words come first, then the three attribute pairs that name the entry.
    tool.start(QStringLiteral("secret-tool"),
               command + QStringList{QStringLiteral("server"), service, QStringLiteral("user"), name,
                                     QStringLiteral("type"), QStringLiteral("plaintext")});
}

QDBusMessage call(const QString& interface, const QString& method, const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(SecretService, ServicePath, interface, method);
    message.setArguments(arguments);
    // A blocking call; a failure comes back as a message of the error type, which the callers
    // check.
    return QDBusConnection::sessionBus().call(message);
}

pid_t daemon()
{
    return static_cast<pid_t>(qEnvironmentVariableIntValue("PELMORA_TEST_KEYRING_PID"));
}

} // namespace

namespace testkeyring {

std::optional<QString> Lookup(const QString& service, const QString& name)
{
    QProcess tool;
    secretTool(tool, {QStringLiteral("lookup")}, service, name);
    // A tool that cannot be started, times out or exits with a failure counts as no entry.
    if (!tool.waitForFinished() || tool.exitCode() != 0) {
        return std::nullopt;
    }
    return QString::fromUtf8(tool.readAllStandardOutput());
}

bool Store(const QString& service, const QString& name, const QString& text)
{
    QProcess tool;
    secretTool(tool, {QStringLiteral("store"), QStringLiteral("--label=") + service}, service, name);
    // The secret is read from standard input; closing the channel ends that input so the tool can
    // store it.
    tool.write(text.toUtf8());
    tool.closeWriteChannel();
    return tool.waitForFinished() && tool.exitCode() == 0;
}

void Clear(const QString& service)
{
    QProcess tool;
    // Matches the server attribute alone, so entries under every user name of the service go; the
    // result is not checked.
    tool.start(QStringLiteral("secret-tool"), {QStringLiteral("clear"), QStringLiteral("server"), service});
    tool.waitForFinished();
}

bool Lock()
{
    const QDBusMessage reply = call(QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Lock"),
                                    {QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(LoginCollection)})});
    return reply.type() == QDBusMessage::ReplyMessage;
}

bool Unlock()
{
    // gnome-keyring takes the password over a session without encryption, which only its caller may use.
    const QDBusMessage session = call(QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("OpenSession"),
                                      {QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString()))});
    // The reply carries an unused output and the session path, which the secret has to name.
    if (session.type() != QDBusMessage::ReplyMessage || session.arguments().size() != 2) {
        return false;
    }
    QDBusArgument secret;
    secret.beginStructure();
    // The secret structure: session path, empty parameters, the password from
    // PELMORA_TEST_KEYRING_PASSWORD as value, and its content type.
    secret << session.arguments().at(1).value<QDBusObjectPath>() << QByteArray()
           << qgetenv("PELMORA_TEST_KEYRING_PASSWORD") << QStringLiteral("text/plain");
    secret.endStructure();
    const QDBusMessage reply =
        call(QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"),
             QStringLiteral("UnlockWithMasterPassword"),
             {QVariant::fromValue(QDBusObjectPath(LoginCollection)), QVariant::fromValue(secret)});
    return reply.type() == QDBusMessage::ReplyMessage;
}

void Freeze()
{
    ::kill(daemon(), SIGSTOP);
}

void Resume()
{
    ::kill(daemon(), SIGCONT);
}

QByteArray StoreFiles()
{
    const QString store = QString::fromStdString(registryStoreFile(Hive::CurrentUser));
    // A file that does not exist adds nothing.
    return testenv::readFile(store) + testenv::readFile(store + QStringLiteral("-wal")) +
           testenv::readFile(store + QStringLiteral("-shm"));
}

} // namespace testkeyring
