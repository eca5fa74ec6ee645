#pragma once
// Stand-in for finding the first instance's main window and bringing it to the front: the first instance listens
// on a local socket named after its window caption in the user's runtime folder; a second start connects to it
// and asks it to restore, show, raise and activate its main window, to open a phone link it was started with, or to
// open the send dialog with the user's selected text as recipient.
// Plain sockets on the event loop, so the idle program loads no network library.
//
// A request is one line: "ACTIVATE" to show the window, "OPEN " and the link, percent-encoded, or "SELECTION".

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sys/stat.h>

class QSocketNotifier;

// What a second start asks of the running instance.
struct ActivationRequest
{
    enum class Kind
    {
        Show,
        OpenLink,
        // The send dialog with the selected text as recipient.
        Selection
    };
    Kind kind = Kind::Show;
    // The link to open, for OpenLink.
    QString link;
};

class ActivationServer
{
public:
    // onActivation runs on the event loop for every request of a second start.
    ActivationServer(const QString& title, std::function<void(const ActivationRequest&)> onActivation);
    ~ActivationServer();
    ActivationServer(const ActivationServer&) = delete;
    ActivationServer& operator=(const ActivationServer&) = delete;

    // Starts listening, replacing a socket file that a crashed process left behind.
    bool listen();

    // Hands a request to the instance listening under title; false when none answered.
    static bool requestActivation(const QString& title, const ActivationRequest& request = {}, int timeoutMs = 500);
    static QString socketPath(const QString& title);

    // The line a request travels as. A link is cut to a length no phone link needs, so every request fits the
    // reader's limit.
    static QByteArray encodeRequest(const ActivationRequest& request);
    // The request in what a caller sent: nothing until a whole line has arrived, or for a line that is no request.
    static std::optional<ActivationRequest> decodeRequest(const QByteArray& received);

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
    std::function<void(const ActivationRequest&)> mOnActivation;
    int mListener = -1;
    // The socket file this server made, told apart from a later one at the same path.
    struct stat mSocketFile
    {};
    std::unique_ptr<QSocketNotifier> mListenerNotifier;
    std::map<int, Caller> mCallers;
};
