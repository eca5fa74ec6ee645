#pragma once
// Stand-in for finding the first instance's main window and bringing it to the front: the first instance listens
// on a local socket named after its window caption in the user's runtime folder; a second start connects to it
// and asks it to restore, show, raise and activate its main window. Plain sockets on the event loop, so the idle
// program loads no network library.

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sys/stat.h>

class QSocketNotifier;

class ActivationServer
{
public:
    // onActivation runs on the event loop for every request of a second start.
    ActivationServer(const QString& title, std::function<void()> onActivation);
    ~ActivationServer();
    ActivationServer(const ActivationServer&) = delete;
    ActivationServer& operator=(const ActivationServer&) = delete;

    // Starts listening, replacing a socket file that a crashed process left behind.
    bool listen();

    // Asks the instance listening under title to bring its window to the front; false when none answered.
    static bool requestActivation(const QString& title, int timeoutMs = 500);
    static QString socketPath(const QString& title);
    // What the bytes a caller sent so far ask for: nothing while more may follow that completes a request (the caller
    // has not ended), else whether they asked for the window.
    static std::optional<bool> activationAsked(const QByteArray& received, bool ended);

private:
    // A second start's connection until its request is complete.
    struct Caller
    {
        QByteArray received;
        std::unique_ptr<QSocketNotifier> notifier;
    };

    void close();
    void acceptCallers();
    void readRequest(int connection);

    QString mPath;
    std::function<void()> mOnActivation;
    int mListener = -1;
    // The socket file this server made, told apart from a later one at the same path.
    struct stat mSocketFile
    {};
    std::unique_ptr<QSocketNotifier> mListenerNotifier;
    std::map<int, Caller> mCallers;
};
