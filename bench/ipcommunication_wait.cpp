// CPU used by the process while the request client waits for a slow server, as a share of the wall time, against
// a busy wait that polls for events over the same kind of wait (the goal is well under 1% against about 100%).

#include "CpuTime.h"
#include "core/services/ExchangeLogFiles.h"
#include "net/clsIPCommunication.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {

using namespace std::chrono_literals;

constexpr auto ServerDelay = 5s;
constexpr auto BusyWaitLength = 2s;

struct Share
{
    double cpu;
    double wall;
    double percent() const { return 100.0 * cpu / wall; }
};

template <typename Work> Share measure(Work work)
{
    const double cpuStart = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    work();
    return {processCpuSeconds() - cpuStart, static_cast<double>(wall.nsecsElapsed()) / 1e9};
}

// Answers every request after the delay and closes.
void serveSlowly(QTcpServer& server)
{
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server] {
        QTcpSocket* socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            socket->readAll();
            QTimer::singleShot(ServerDelay, socket, [socket] {
                socket->write("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nOK");
                socket->disconnectFromHost();
            });
        });
    });
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1\n");
        return 1;
    }
    serveSlowly(server);

    int result = 0;
    const Share waiting = measure([&] {
        clsIPCommunication client(ExchangeLogFiles::Instance());
        const bsHelper::ServiceUrl local =
            bsHelper::ParseServiceUrl(QStringLiteral("http://127.0.0.1:") + QString::number(server.serverPort()));
        result = client.Communicate(local, QStringLiteral("GET / HTTP/1.0\r\n\r\n"), clsIPCommunication::ContentLength);
    });
    if (result != clsIPCommunication::COMM_OK) {
        std::fprintf(stderr, "the exchange failed with result %d\n", result);
        return 1;
    }

    // The polling loop the event-driven wait replaces: process pending events until the time is up.
    const Share busy = measure([] {
        const QDeadlineTimer end(BusyWaitLength);
        while (!end.hasExpired()) {
            QCoreApplication::processEvents();
        }
    });

    std::printf("nested event loop: %.3f s CPU in %.3f s wall = %.3f%%\n", waiting.cpu, waiting.wall,
                waiting.percent());
    std::printf("busy wait:         %.3f s CPU in %.3f s wall = %.3f%%\n", busy.cpu, busy.wall, busy.percent());
    std::printf("ratio (nested / busy): %.5f\n", waiting.percent() / busy.percent());
    return 0;
}
