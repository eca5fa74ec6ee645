#pragma once
// The desktop's keyring, the freedesktop Secret Service that GNOME Keyring and KWallet provide: texts kept under a
// service name and a value name. The D-Bus code that reaches it (QtKeychain) lives in a library of its own
// (libpelmora-keyring.so), loaded on the first call: a program that asks the keyring nothing holds neither that
// library nor D-Bus.
//
// Each call waits for the keyring while the thread's other events run (windows repaint; input waits until the
// call returns, so nothing starts a second call meanwhile): at most AnswerSeconds, or PromptSeconds while the
// keyring is locked and the desktop asks the user to unlock it.

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class Keyring
{
public:
    enum class State
    {
        // The keyring answered.
        Open,
        // No Secret Service: no D-Bus session, no keyring daemon on it, or no library to reach it.
        NoService,
        // The keyring stayed locked: the user refused to unlock it, or the desktop could not ask.
        Locked,
        // The keyring did not answer in time.
        NoAnswer
    };
    struct Reading
    {
        State state = State::NoService;
        // By value name, the texts the keyring holds; a name it holds nothing for is left out.
        QHash<QString, QString> texts{};
    };

    static constexpr int AnswerSeconds = 5;
    static constexpr int PromptSeconds = 120;

    // The process's keyring. When the library cannot be loaded, every call answers NoService.
    static Keyring& Instance();

    Keyring() = default;
    virtual ~Keyring() = default;
    Keyring(const Keyring&) = delete;
    Keyring& operator=(const Keyring&) = delete;

    // Open when a Secret Service is there and answers; asks nothing of the user.
    virtual State Check() = 0;
    // The texts kept under the service for these names.
    virtual Reading Read(const QString& service, const QStringList& names) = 0;
    // Keeps each text under the service and its value name, in order, and stops at the first the keyring does not
    // confirm; Open when it confirmed every one.
    virtual State Write(const QString& service, const QList<QPair<QString, QString>>& texts) = 0;
};

extern "C" {

// The keyring library's entry: the process's keyring, owned by the library.
Keyring* pelmora_keyring();
}
