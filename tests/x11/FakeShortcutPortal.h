#pragma once
// A desktop portal on the test's session bus, served from its own bus connection in this process: the name
// org.freedesktop.portal.Desktop with the global-shortcuts interface and the host registry. It records every call,
// answers requests through the Response signal of their Request objects as the desktop's portal does, takes one bind
// per session, keeps what was bound as the desktop does from one run to the next, and sends Activated when the test
// presses a shortcut.

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

class FakeShortcutPortal : public QDBusVirtualObject
{
public:
    struct Call
    {
        QString method;
        // The call's arguments by name ("session", "id", "description", "preferred_trigger", "parent_window",
        // "app_id"), as text.
        QMap<QString, QString> fields;
    };

    // A portal whose global-shortcuts interface has this version; 0 offers no such interface, as Debian 12's
    // portal. Owns the name until it is destroyed.
    explicit FakeShortcutPortal(uint version);
    ~FakeShortcutPortal() override;

    // The Response code of the binds that follow (0 bound, 1 cancelled by the user, 2 failed), or an error in place
    // of the method's reply when the name is not empty.
    void answerBinds(uint response, const QString& errorName = {});
    // A shortcut bound in an earlier run of the program.
    void remember(const QString& id) { mRemembered.insert(id); }
    // The user presses the shortcut bound under this id in the session.
    void press(const QString& session, const QString& id);

    QList<Call> calls() const { return mCalls; }
    QStringList methods() const;
    // The calls of this method, oldest first.
    QList<Call> callsOf(const QString& method) const;

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;
    QString introspect(const QString& path) const override;

private:
    void reply(const QDBusMessage& message, const QVariantList& arguments);
    // Replies with the Request object's path and answers through its Response signal.
    void answerRequest(const QDBusMessage& message, const QVariantMap& options, uint response,
                       const QVariantMap& results);
    void createSession(const QDBusMessage& message);
    void listShortcuts(const QDBusMessage& message);
    void bindShortcuts(const QDBusMessage& message);

    QDBusConnection mConnection;
    uint mVersion;
    uint mBindResponse = 0;
    QString mBindError;
    QSet<QString> mRemembered;
    QSet<QString> mSessions;
    QSet<QString> mSessionsBound;
    QList<Call> mCalls;
};
