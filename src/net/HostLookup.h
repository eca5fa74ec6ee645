#pragma once
// Looks a host name up on a thread of its own that nobody waits for, so a resolver that never answers holds
// neither the exchange beyond its bound nor the program when it ends. Qt's own lookup waits for every lookup
// still running when the program ends.

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QSocketNotifier>

#include <memory>

class HostLookup : public QObject
{
    Q_OBJECT

public:
    // Starts the lookup at once.
    explicit HostLookup(const QString& host, QObject* parent = nullptr);
    ~HostLookup() override;

    bool isFinished() const;
    // The host's addresses in the resolver's order; empty when it has none or is not finished.
    QList<QHostAddress> addresses() const;

signals:
    void finished();

private:
    struct Shared;
    std::shared_ptr<Shared> mShared;
    std::unique_ptr<QSocketNotifier> mNotifier;
};
