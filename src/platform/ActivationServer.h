#pragma once
// Stand-in for finding the first instance's main window and bringing it to the front: the first instance listens
// on a local socket named after its window caption in the user's runtime folder; a second start connects to it
// and asks it to restore, show, raise and activate its main window.

#include <QString>

#include <functional>
#include <memory>

class QLocalServer;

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

private:
    void acceptRequests();

    QString mPath;
    std::function<void()> mOnActivation;
    std::unique_ptr<QLocalServer> mServer;
};
