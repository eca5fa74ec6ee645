#include "x11/FakeShortcutPortal.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace {

const QString Service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString ObjectPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString Shortcuts = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
// A named connection stays apart from the process's default session connection, so calls from the
// program cross the bus; the destructor disconnects by this name.
const QString ConnectionName = QStringLiteral("fake-shortcut-portal");
// Reported as the trigger of every listed or bound shortcut, whatever preferred_trigger asked for.
const QString Trigger = QStringLiteral("Ctrl+Alt+S");

// An element of the shortcut lists (a(sa{sv})), marshalled here on its own so the program's marshalling is checked
// against an independent one.
struct Shortcut
{
    QString id;
    QVariantMap properties;
};

QDBusArgument& operator<<(QDBusArgument& argument, const Shortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, Shortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

// The caller's unique name as the portal puts it into object paths.
QString senderElement(const QDBusMessage& message)
{
    // Drops the leading colon and turns dots into underscores, so ":1.42" becomes "1_42".
    return message.service().mid(1).replace(u'.', u'_');
}

// The ids come from a set, so the listed order follows QSet iteration rather than the order they
// were bound or remembered in.
QVariantMap shortcutList(const QSet<QString>& ids)
{
    QList<Shortcut> shortcuts;
    for (const QString& id : ids) {
        shortcuts.append({id, {{QStringLiteral("trigger_description"), Trigger}}});
    }
    return {{QStringLiteral("shortcuts"), QVariant::fromValue(shortcuts)}};
}

} // namespace

Q_DECLARE_METATYPE(Shortcut)

FakeShortcutPortal::FakeShortcutPortal(uint version)
    : mConnection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, ConnectionName)), mVersion(version)
{
    // Both the element and the list must be registered before qdbus_cast or QVariant::fromValue
    // can marshal a(sa{sv}).
    qDBusRegisterMetaType<Shortcut>();
    qDBusRegisterMetaType<QList<Shortcut>>();
    // SubPath also routes calls on paths below ObjectPath to handleMessage, which is how Close
    // reaches us on a session's own path.
    mConnection.registerVirtualObject(ObjectPath, this, QDBusConnection::SubPath);
    // The name is claimed only after the object is in place, so a client that sees the name can
    // already get answers.
    mConnection.registerService(Service);
}

FakeShortcutPortal::~FakeShortcutPortal()
{
    // Teardown runs in the reverse order of the constructor: the name goes first, then the object
    // tree, then the connection.
    mConnection.unregisterService(Service);
    mConnection.unregisterObject(ObjectPath, QDBusConnection::UnregisterTree);
    QDBusConnection::disconnectFromBus(ConnectionName);
}

void FakeShortcutPortal::answerBinds(uint response, const QString& errorName)
{
    // Only binds handled after this call use the new values; a non-empty error name takes
    // precedence over the response code.
    mBindResponse = response;
    mBindError = errorName;
}

void FakeShortcutPortal::press(const QString& session, const QString& id)
{
    QDBusMessage activated = QDBusMessage::createSignal(ObjectPath, Shortcuts, QStringLiteral("Activated"));
    // Arguments are session path, shortcut id, a fixed timestamp of 1000 and empty options, sent
    // as a broadcast signal from the portal's path.
    activated << QVariant::fromValue(QDBusObjectPath(session)) << id << qulonglong(1000) << QVariantMap();
    mConnection.send(activated);
}

QStringList FakeShortcutPortal::methods() const
{
    QStringList names;
    for (const Call& call : mCalls) {
        names.append(call.method);
    }
    return names;
}

QList<FakeShortcutPortal::Call> FakeShortcutPortal::callsOf(const QString& method) const
{
    QList<Call> found;
    for (const Call& call : mCalls) {
        if (call.method == method) {
            found.append(call);
        }
    }
    return found;
}

bool FakeShortcutPortal::handleMessage(const QDBusMessage& message, const QDBusConnection&)
{
    const QString method = message.member();
    const QVariantList arguments = message.arguments();
    if (message.interface() == QLatin1String("org.freedesktop.host.portal.Registry") && method == u"Register") {
        mCalls.append({method, {{QStringLiteral("app_id"), arguments.value(0).toString()}}});
        reply(message, {});
    } else if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties") && method == u"Get") {
        mCalls.append({method,
                       {{QStringLiteral("interface"), arguments.value(0).toString()},
                        {QStringLiteral("property"), arguments.value(1).toString()}}});
        // Reporting InvalidArgs makes a version-0 portal look as if it lacks the interface
        // entirely, instead of reporting version 0.
        if (mVersion == 0 || arguments.value(0).toString() != Shortcuts) {
            mConnection.send(message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("No such interface")));
        } else {
            reply(message, {QVariant::fromValue(QDBusVariant(mVersion))});
        }
    } else if (message.interface() == QLatin1String("org.freedesktop.portal.Session") && method == u"Close") {
        mCalls.append({method, {{QStringLiteral("session"), message.path()}}});
        // Once removed, ListShortcuts and BindShortcuts on this path answer with response 2.
        mSessions.remove(message.path());
        reply(message, {});
    } else if (message.interface() != Shortcuts || mVersion == 0) {
        return false;
    } else if (method == u"CreateSession") {
        createSession(message);
    } else if (method == u"ListShortcuts") {
        listShortcuts(message);
    } else if (method == u"BindShortcuts") {
        bindShortcuts(message);
    } else if (method == u"ConfigureShortcuts" && mVersion >= 2) {
        mCalls.append({method,
                       {{QStringLiteral("session"), arguments.value(0).value<QDBusObjectPath>().path()},
                        {QStringLiteral("parent_window"), arguments.value(1).toString()}}});
        reply(message, {});
    } else {
        return false;
    }
    return true;
}

QString FakeShortcutPortal::introspect(const QString&) const
{
    return {};
}

void FakeShortcutPortal::reply(const QDBusMessage& message, const QVariantList& arguments)
{
    QDBusMessage answer = message.createReply();
    answer.setArguments(arguments);
    mConnection.send(answer);
}

void FakeShortcutPortal::answerRequest(const QDBusMessage& message, const QVariantMap& options, uint response,
                                       const QVariantMap& results)
{
    // For sender ":1.42" and handle_token "t1" this gives
    // "/org/freedesktop/portal/desktop/request/1_42/t1".
    const QString request = ObjectPath + QStringLiteral("/request/") + senderElement(message) + u'/' +
                            options.value(QStringLiteral("handle_token")).toString();
    // The method reply goes out before the Response signal, so the caller learns the request path
    // before its answer arrives.
    reply(message, {QVariant::fromValue(QDBusObjectPath(request))});
    // The signal is targeted at the caller alone rather than broadcast.
    QDBusMessage answer = QDBusMessage::createTargetedSignal(
        message.service(), request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
    answer << response << results;
    mConnection.send(answer);
}

void FakeShortcutPortal::createSession(const QDBusMessage& message)
{
    const auto options = qdbus_cast<QVariantMap>(message.arguments().value(0));
    const QString session = ObjectPath + QStringLiteral("/session/") + senderElement(message) + u'/' +
                            options.value(QStringLiteral("session_handle_token")).toString();
    mCalls.append({message.member(), {{QStringLiteral("session"), session}}});
    mSessions.insert(session);
    // The handle is a string, as the portal has always given it.
    answerRequest(message, options, 0, {{QStringLiteral("session_handle"), session}});
}

void FakeShortcutPortal::listShortcuts(const QDBusMessage& message)
{
    const QString session = message.arguments().value(0).value<QDBusObjectPath>().path();
    mCalls.append({message.member(), {{QStringLiteral("session"), session}}});
    const auto options = qdbus_cast<QVariantMap>(message.arguments().value(1));
    // An unknown or closed session gets response 2, but the results still carry the remembered
    // list.
    answerRequest(message, options, mSessions.contains(session) ? 0 : 2, shortcutList(mRemembered));
}

void FakeShortcutPortal::bindShortcuts(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    const QString session = arguments.value(0).value<QDBusObjectPath>().path();
    const auto shortcuts = qdbus_cast<QList<Shortcut>>(arguments.value(1));
    Call call{message.member(),
              {{QStringLiteral("session"), session},
               {QStringLiteral("count"), QString::number(shortcuts.size())},
               {QStringLiteral("parent_window"), arguments.value(2).toString()}}};
    // Only the first shortcut's id, description and preferred trigger are recorded; count gives
    // the total.
    if (!shortcuts.isEmpty()) {
        call.fields.insert(QStringLiteral("id"), shortcuts[0].id);
        for (const QString& key : {QStringLiteral("description"), QStringLiteral("preferred_trigger")}) {
            call.fields.insert(key, shortcuts[0].properties.value(key).toString());
        }
    }
    mCalls.append(call);
    // An error replaces the reply, so no Request or Response follows, and the session is not yet
    // marked bound and can still bind later.
    if (!mBindError.isEmpty()) {
        mConnection.send(message.createErrorReply(mBindError, QStringLiteral("Not allowed here")));
        return;
    }
    // One bind per session; a session that is not open fails too.
    const bool allowed = mSessions.contains(session) && !mSessionsBound.contains(session);
    // The session is marked bound even when the bind is refused. With mBindResponse 0, the first
    // bind on a session answers 0 and a second bind answers 2.
    mSessionsBound.insert(session);
    const uint response = allowed ? mBindResponse : 2;
    QSet<QString> bound;
    // Ids are remembered only on success, and the results list only the ids bound now, not earlier
    // remembered ones.
    if (response == 0) {
        for (const Shortcut& shortcut : shortcuts) {
            bound.insert(shortcut.id);
        }
        mRemembered.unite(bound);
    }
    answerRequest(message, qdbus_cast<QVariantMap>(arguments.value(3)), response,
                  response == 0 ? shortcutList(bound) : QVariantMap());
}
