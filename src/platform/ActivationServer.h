#pragma once
// Stand-in for finding the first instance's main window and bringing it to the front: the first instance listens
// on a local socket named after its window caption in the user's runtime folder; a second start connects to it
// and asks it to restore, show, raise and activate its main window.

#include <QObject>
#include <QString>

class QLocalServer;

class ActivationServer : public QObject
{
    Q_OBJECT

public:
    explicit ActivationServer(const QString& title, QObject* parent = nullptr);
    ~ActivationServer() override;

    // Starts listening, replacing a socket file that a crashed process left behind.
    bool listen();

    // Asks the instance listening under title to bring its window to the front; false when none answered.
    static bool requestActivation(const QString& title, int timeoutMs = 500);
    static QString socketPath(const QString& title);

signals:
    void activationRequested();

private:
    void readRequest();

    QString mPath;
    QLocalServer* mServer;
};
