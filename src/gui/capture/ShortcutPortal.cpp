#include "gui/capture/ShortcutPortal.h"

#include "core/services/bsLanguage.h"
#include "core/services/bsLogFile.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QWidget>

#include <algorithm>

namespace {

const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString ShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString SessionInterface = QStringLiteral("org.freedesktop.portal.Session");
const QString RegistryInterface = QStringLiteral("org.freedesktop.host.portal.Registry");
const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString ResponseSignal = QStringLiteral("Response");
const char* const ResponseSlot = SLOT(requestAnswered(uint, QVariantMap, QDBusMessage));

// The shortcut as the desktop keeps it, and the keys it suggests in its dialog.
const QString ShortcutId = QStringLiteral("send-selection");
const QString PreferredTrigger = QStringLiteral("CTRL+ALT+S");
// Message number of the shortcut's description, which the desktop shows.
constexpr qint32 ShortcutDescription = 162;
// ConfigureShortcuts came with this version of the interface.
constexpr uint ConfigureVersion = 2;

// One element of the portal's shortcut lists: an id and its properties.
struct PortalShortcut
{
    QString id;
    QVariantMap properties;
};

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

QDBusConnection bus()
{
    return QDBusConnection::sessionBus();
}

QDBusMessage portalCall(const QString& interface, const QString& method)
{
    return QDBusMessage::createMethodCall(PortalService, PortalPath, interface, method);
}

// Calls without waiting; the reply reaches `done` on the event loop.
template <typename Done> void callAsync(QObject* receiver, const QDBusMessage& call, Done done)
{
    auto* watcher = new QDBusPendingCallWatcher(bus().asyncCall(call), receiver);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, receiver, [done](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        done(*finished);
    });
}

// A request's last path element: unique, and not to be guessed by other clients.
QString newToken()
{
    return QStringLiteral("pelmora%1").arg(QRandomGenerator::global()->generate());
}

// The window's identifier as the portal reads it; empty where there is none to give (Wayland needs an exported
// surface handle, which Qt does not offer).
QString parentWindowOf(const QWidget* window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return {};
    }
    return QStringLiteral("x11:") + QString::number(window->winId(), 16);
}

bool holdsShortcut(const QVariantMap& results)
{
    const auto shortcuts = qdbus_cast<QList<PortalShortcut>>(results.value(QStringLiteral("shortcuts")));
    return std::any_of(shortcuts.begin(), shortcuts.end(),
                       [](const PortalShortcut& shortcut) { return shortcut.id == ShortcutId; });
}

} // namespace

Q_DECLARE_METATYPE(PortalShortcut)

ShortcutPortal::ShortcutPortal(QObject* parent) : QObject(parent)
{
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
}

void ShortcutPortal::Start()
{
    // A desktop holds the shortcut: on the offscreen platform there is none, and none is asked.
    const QString platform = QGuiApplication::platformName();
    if ((platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland"))) || !bus().isConnected()) {
        return;
    }
    bus().connect(PortalService, PortalPath, ShortcutsInterface, QStringLiteral("Activated"), this,
                  SLOT(shortcutActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    registerProgram();
}

void ShortcutPortal::Bind(const QWidget* window)
{
    if (mVersion == 0 || mStep != Step::None) {
        return;
    }
    const QString parentWindow = parentWindowOf(window);
    if (!mSession.isEmpty() && !mBindTried) {
        bindShortcut(parentWindow);
    } else if (!mSession.isEmpty() && mBound && mVersion >= ConfigureVersion) {
        configureShortcuts(parentWindow);
    } else {
        // The portal takes one bind per session: a new session takes this one.
        closeSession();
        mBindWaiting = parentWindow;
        createSession();
    }
}

void ShortcutPortal::registerProgram()
{
    // A program outside a sandbox tells the portal its desktop entry's name, under which the desktop keeps its
    // shortcuts from one run to the next, before any other portal call. Portals without the registry, and a program
    // run from its build folder (no desktop entry installed), refuse: the portal then names the program itself.
    QDBusMessage call = portalCall(RegistryInterface, QStringLiteral("Register"));
    call << QStringLiteral(PELMORA_APP_ID) << QVariantMap();
    callAsync(this, call, [this](const QDBusPendingCall&) { readVersion(); });
}

void ShortcutPortal::readVersion()
{
    QDBusMessage call = portalCall(PropertiesInterface, QStringLiteral("Get"));
    call << ShortcutsInterface << QStringLiteral("version");
    // No portal, or one without global shortcuts: nothing changes.
    callAsync(this, call, [this](const QDBusPendingReply<QDBusVariant>& reply) {
        if (reply.isError()) {
            return;
        }
        mVersion = reply.value().variant().toUInt();
        if (mVersion > 0) {
            createSession();
        }
    });
}

void ShortcutPortal::createSession()
{
    sendRequest(Step::CreateSession, {}, {{QStringLiteral("session_handle_token"), newToken()}});
}

void ShortcutPortal::sessionCreated(const QVariantMap& results)
{
    // The portal gives the handle as a string, though it is an object path; either is taken.
    const QVariant handle = results.value(QStringLiteral("session_handle"));
    mSession = handle.metaType() == QMetaType::fromType<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path()
                                                                           : handle.toString();
    mBindTried = false;
    mBound = false;
    if (mSession.isEmpty()) {
        mBindWaiting.reset();
        logFailure(QStringLiteral("CreateSession answered without a session"));
        return;
    }
    emit sessionOpened();
    if (mBindWaiting) {
        const QString parentWindow = *mBindWaiting;
        mBindWaiting.reset();
        bindShortcut(parentWindow);
    } else {
        listShortcuts();
    }
}

void ShortcutPortal::listShortcuts()
{
    sendRequest(Step::ListShortcuts, {QVariant::fromValue(QDBusObjectPath(mSession))}, {});
}

void ShortcutPortal::bindShortcut(const QString& parentWindow)
{
    mBindTried = true;
    const QList<PortalShortcut> shortcuts = {
        {ShortcutId,
         {{QStringLiteral("description"), bsLanguage::GetText(ShortcutDescription)},
          {QStringLiteral("preferred_trigger"), PreferredTrigger}}}};
    sendRequest(Step::BindShortcuts,
                {QVariant::fromValue(QDBusObjectPath(mSession)), QVariant::fromValue(shortcuts), parentWindow}, {});
}

void ShortcutPortal::configureShortcuts(const QString& parentWindow)
{
    QDBusMessage call = portalCall(ShortcutsInterface, QStringLiteral("ConfigureShortcuts"));
    call << QVariant::fromValue(QDBusObjectPath(mSession)) << parentWindow << QVariantMap();
    callAsync(this, call, [this](const QDBusPendingCall& reply) {
        if (reply.isError()) {
            logFailure(QStringLiteral("ConfigureShortcuts: ") + reply.error().message());
        }
    });
}

void ShortcutPortal::closeSession()
{
    if (!mSession.isEmpty()) {
        bus().send(QDBusMessage::createMethodCall(PortalService, mSession, SessionInterface, QStringLiteral("Close")));
        mSession.clear();
    }
}

QString ShortcutPortal::MethodName(Step step)
{
    switch (step) {
    case Step::CreateSession:
        return QStringLiteral("CreateSession");
    case Step::ListShortcuts:
        return QStringLiteral("ListShortcuts");
    case Step::BindShortcuts:
        return QStringLiteral("BindShortcuts");
    case Step::None:
        break;
    }
    return {};
}

void ShortcutPortal::sendRequest(Step step, QVariantList arguments, QVariantMap options)
{
    const QString method = MethodName(step);
    const QString token = newToken();
    options.insert(QStringLiteral("handle_token"), token);
    arguments.append(options);
    // The portal names the request after the caller and the token, so the Response is listened for before the call.
    const QString expected =
        PortalPath + QStringLiteral("/request/") + bus().baseService().mid(1).replace(u'.', u'_') + u'/' + token;
    mStep = step;
    watchRequest(expected);
    QDBusMessage call = portalCall(ShortcutsInterface, method);
    call.setArguments(arguments);
    callAsync(this, call, [this, method, expected](const QDBusPendingReply<QDBusObjectPath>& reply) {
        if (mRequestPath != expected) {
            return;
        }
        if (reply.isError()) {
            endRequest();
            mBindWaiting.reset();
            logFailure(method + QStringLiteral(": ") + reply.error().message());
        } else if (reply.value().path() != expected) {
            // A portal older than 0.9 chose the request's path itself.
            watchRequest(reply.value().path());
        }
    });
}

void ShortcutPortal::watchRequest(const QString& path)
{
    if (!mRequestPath.isEmpty()) {
        bus().disconnect(PortalService, mRequestPath, RequestInterface, ResponseSignal, this, ResponseSlot);
    }
    mRequestPath = path;
    bus().connect(PortalService, mRequestPath, RequestInterface, ResponseSignal, this, ResponseSlot);
}

void ShortcutPortal::endRequest()
{
    bus().disconnect(PortalService, mRequestPath, RequestInterface, ResponseSignal, this, ResponseSlot);
    mRequestPath.clear();
    mStep = Step::None;
}

void ShortcutPortal::requestAnswered(uint response, const QVariantMap& results, const QDBusMessage& message)
{
    if (message.path() != mRequestPath) {
        return;
    }
    const Step step = mStep;
    endRequest();
    if (response != 0) {
        mBindWaiting.reset();
        logFailure(MethodName(step) + (response == 1 ? QStringLiteral(" cancelled by the user")
                                                     : QStringLiteral(" failed (%1)").arg(response)));
        return;
    }
    switch (step) {
    case Step::CreateSession:
        sessionCreated(results);
        break;
    case Step::ListShortcuts:
        // Bound in an earlier run: binding it again in this session arms it, without a dialog.
        if (holdsShortcut(results)) {
            bindShortcut(QString());
        }
        break;
    case Step::BindShortcuts:
        mBound = holdsShortcut(results);
        break;
    case Step::None:
        break;
    }
}

void ShortcutPortal::shortcutActivated(const QDBusObjectPath& session, const QString& id, qulonglong,
                                       const QVariantMap&)
{
    if (session.path() == mSession && id == ShortcutId) {
        emit activated();
    }
}

void ShortcutPortal::logFailure(const QString& what)
{
    bsLogFile::WriteAppLog(QStringLiteral("Keyboard shortcut portal: ") + what, true);
}
