#pragma once
// The desktop's global-shortcuts portal: the one shortcut "send to the selected number", registered when the user
// asks and bound again at each start when the desktop kept it from an earlier run. The program keeps its portal
// session while it runs. Every call is asynchronous: a slow or missing portal never holds up the windows, and a
// refusal only writes one application-log line.

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

class QWidget;

class ShortcutPortal : public QObject
{
    Q_OBJECT

public:
    explicit ShortcutPortal(QObject* parent = nullptr);

    // Asks the session bus whether the desktop offers the portal, and opens a session when it does. Nothing happens
    // on a platform without a desktop (offscreen) or without a session bus.
    void Start();
    // Has the desktop ask the user for the shortcut's keys in its own dialog, over the given window; once a shortcut
    // is bound, its settings instead, where the portal has them. Nothing while an earlier request is still open.
    void Bind(const QWidget* window);

signals:
    // A session is open: the user may bind the shortcut.
    void sessionOpened();
    // The user pressed the shortcut.
    void activated();

private slots:
    void requestAnswered(uint response, const QVariantMap& results, const QDBusMessage& message);
    void shortcutActivated(const QDBusObjectPath& session, const QString& id, qulonglong timestamp,
                           const QVariantMap& options);

private:
    // The portal requests whose outcome arrives in a Response signal.
    enum class Step
    {
        None,
        CreateSession,
        ListShortcuts,
        BindShortcuts
    };

    static QString MethodName(Step step);
    void registerProgram();
    void readVersion();
    void createSession();
    // Takes the new session; a bind that waited for it goes on, else what an earlier run bound is bound again.
    void sessionCreated(const QVariantMap& results);
    void listShortcuts();
    void bindShortcut(const QString& parentWindow);
    void configureShortcuts(const QString& parentWindow);
    void closeSession();
    // Sends a portal method that answers through a Request object; the Response is listened for before the call.
    void sendRequest(Step step, QVariantList arguments, QVariantMap options);
    void watchRequest(const QString& path);
    void endRequest();
    // One application-log line for a request that failed or that the user cancelled; the window stays as it was.
    void logFailure(const QString& what);

    // The interface's version; 0 while the portal is not known to offer it.
    uint mVersion = 0;
    QString mSession;
    Step mStep = Step::None;
    QString mRequestPath;
    // The portal takes one bind per session.
    bool mBindTried = false;
    bool mBound = false;
    // The parent window of a bind that waits for its new session.
    std::optional<QString> mBindWaiting;
};
