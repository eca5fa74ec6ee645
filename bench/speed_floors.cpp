// The program's speed against its floors, each a ratio measured in this run, with its goal: a send from the command
// line against curl sending the same request to a local fake gateway (processor time, wall time, peak memory), 300
// saves through the helper library against 300 commits on one SQLite connection (WAL, synchronous FULL), the last 300
// of 3,000 saves in one process against its first 300 (with the size of the write-ahead log they leave), and the
// windowed start against a minimal Qt Widgets program with a tray icon (time to the window shown, resident memory
// after 5 s idle). Run it through bench/run.sh, which gives it an X server of its own.

#include "core/platform/ProgramFile.h"
#include "core/services/clsSettings.h"
#include "core/services/varnokbinding.h"
#include "winapi/RegistryStoreFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <X11/Xlib.h>
#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sqlite3.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Declared so that spawn can hand each child this process's environment, including the HOME, XDG
// and VARNOK_REGISTRY_DIR values that prepareHome sets.
extern char** environ;

namespace {

// Each pair runs the program's send once and then curl once, so both see the same load; 30 pairs
// give 30 values per median.
constexpr int SendPairs = 30;
constexpr int Saves = 300;
// The saves alternate with the commits in small batches, so both meet the same disk and load.
constexpr int SaveBatch = 10;
// A long-running process: the last saves of a long run against its first ones.
constexpr int LongRunSaves = 3000;
// The size of the first and last windows of the long run, and also the number of distinct setting
// names it writes, because it saves under setting % LongRunWindow, so the last window rewrites the
// same 300 names as the first.
constexpr int LongRunWindow = 300;
// Upper limit, in MiB, for the store's -wal file after the long run.
constexpr double LogGoalMiB = 5.0;
constexpr int StartPairs = 20;
constexpr int IdleSeconds = 5;

// The header's Content-Length of 6 matches the six characters of "ID: 77", so a client reading by
// length gets the whole body.
const char* const Answer = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 6\r\n\r\nID: 77";

// A gateway on 127.0.0.1 that answers every request at once and closes, on a thread of its own.
class FakeGateway
{
public:
    // Binding to port 0 on loopback lets the kernel pick a free port, and getsockname reads it
    // back into mPort. The thread starts last, after mListener and mPort are set, because serve
    // reads mListener.
    FakeGateway()
    {
        mListener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(mListener, reinterpret_cast<sockaddr*>(&address), length);
        listen(mListener, 16);
        getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &length);
        mPort = ntohs(address.sin_port);
        mThread = std::thread([this] { serve(); });
    }
    // shutdown on the listening socket makes the blocked accept4 in serve return an error, so
    // serve returns and join can finish. The descriptor is closed only after join, while no thread
    // uses it.
    ~FakeGateway()
    {
        shutdown(mListener, SHUT_RDWR);
        mThread.join();
        close(mListener);
    }
    // Copying is deleted because the serving thread holds this object's address.
    FakeGateway(const FakeGateway&) = delete;
    FakeGateway& operator=(const FakeGateway&) = delete;

    int port() const { return mPort; }

private:
    // Serves one connection at a time. It reads until the blank line that ends the headers, or
    // until the peer closes or a read fails, then writes the same fixed Answer whatever was asked,
    // and closes.
    void serve() const
    {
        for (;;) {
            const int connection = accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) {
                return;
            }
            std::string request;
            char buffer[4096];
            // Only the headers are awaited; a body after them is not read.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t got = read(connection, buffer, sizeof buffer);
                if (got <= 0) {
                    break;
                }
                request.append(buffer, static_cast<std::size_t>(got));
            }
            // The result is kept and then discarded, so a failed or short write does not stop the
            // loop.
            const ssize_t written = write(connection, Answer, std::char_traits<char>::length(Answer));
            static_cast<void>(written);
            close(connection);
        }
    }

    int mListener = -1;
    int mPort = 0;
    std::thread mThread;
};

// Seconds of processor and wall time, and peak resident memory in MiB, of one child process.
struct Cost
{
    double cpu = 0;
    double wall = 0;
    double peakMiB = 0;
};

double seconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// The argv pointers point into the strings of arguments, so they stay valid only while arguments
// lives, which covers the spawn call. The child's stdout and stderr go to /dev/null so nothing
// mixes with the report. posix_spawnp searches PATH, which is how "curl" is found.
pid_t spawn(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// One whole process: processor time, wall time and peak resident memory.
Cost run(const std::vector<std::string>& arguments)
{
    // The wall clock starts before the spawn, so process creation is counted. wait4 returns the
    // usage of this child alone.
    QElapsedTimer wall;
    wall.start();
    const pid_t child = spawn(arguments);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    // A failed run is only reported; its cost is still returned and counted.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", arguments.front().c_str(), status);
    }
    // On Linux ru_maxrss is in KiB, so dividing by 1024 gives MiB.
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), static_cast<double>(wall.nsecsElapsed()) / 1e9,
            static_cast<double>(usage.ru_maxrss) / 1024.0};
}

// Takes the vector by value, so the caller's order is kept. For an even count it takes the upper
// middle value: with 30 values, index 15, the 16th smallest.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The goal is met when the ratio is at most the goal, so 1.50 against 1.5 counts as met.
void printRatio(const char* what, double ratio, double goal, const QString& detail)
{
    std::printf("  %-18s %5.2fx  (goal <= %.1fx)  %s  %s\n", what, ratio, goal, ratio <= goal ? "met" : "MISSED",
                qPrintable(detail));
}

void compareSend(const QString& program, int port)
{
    // Carries the gateway values that prepareHome stores (api_id, account, password) and the fake
    // gateway's port, so curl sends the same kind of GET to the same server.
    const std::string url = "http://127.0.0.1:" + std::to_string(port) +
                            "/http/sendmsg?api_id=9876543&user=shop&password=s3cret-pass&to=41791234567&text=Hi";
    std::vector<Cost> sends;
    std::vector<Cost> curls;
    for (int pair = 0; pair < SendPairs; ++pair) {
        sends.push_back(run({program.toStdString(), "--send", "0791234567", "Hi"}));
        curls.push_back(run({"curl", "-q", "-s", "-o", "/dev/null", "--http1.0", url}));
    }
    // A pointer to a member picks one field of Cost, so a single lambda gives the median of
    // processor time, wall time or peak memory.
    const auto medianOf = [](const std::vector<Cost>& costs, double Cost::*field) {
        std::vector<double> values;
        for (const Cost& cost : costs) {
            values.push_back(cost.*field);
        }
        return median(values);
    };
    std::printf("pelmora --send against curl, the same GET to a local fake gateway (%d alternated pairs, medians):\n",
                SendPairs);
    for (const auto& [name, field, unit] :
         {std::tuple{"processor time", &Cost::cpu, "ms"}, std::tuple{"wall time", &Cost::wall, "ms"},
          std::tuple{"peak memory", &Cost::peakMiB, "MiB"}}) {
        // cpu and wall are in seconds and are printed in ms (×1000), while peakMiB is printed as
        // is. The scale only changes the detail text, because the ratio is taken before scaling.
        const double scale = field == &Cost::peakMiB ? 1.0 : 1000.0;
        const double ours = medianOf(sends, field);
        const double floor = medianOf(curls, field);
        printRatio(name, ours / floor, 1.5,
                   QStringLiteral("%1 %3 against %2 %3")
                       .arg(ours * scale, 0, 'f', 1)
                       .arg(floor * scale, 0, 'f', 1)
                       .arg(QLatin1String(unit)));
    }
}

// Commits of one value each on one connection: the floor of the store's saves.
class OneConnection
{
public:
    // Opens the file in WAL mode with synchronous FULL, creates the table only if it is missing,
    // and prepares the insert once so that every commit reuses it.
    explicit OneConnection(const QString& file)
    {
        sqlite3_open(QFile::encodeName(file).constData(), &mDb);
        sqlite3_exec(mDb,
                     "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
                     "CREATE TABLE IF NOT EXISTS settings (name TEXT PRIMARY KEY, value TEXT)",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(mDb, "INSERT OR REPLACE INTO settings VALUES (?, ?)", -1, &mInsert, nullptr);
    }
    ~OneConnection()
    {
        sqlite3_finalize(mInsert);
        sqlite3_close(mDb);
    }
    OneConnection(const OneConnection&) = delete;
    OneConnection& operator=(const OneConnection&) = delete;

    // Each step runs outside any explicit transaction, so it is its own autocommit transaction:
    // one call is one commit. Because name is the primary key, INSERT OR REPLACE overwrites a
    // repeated name. SQLITE_TRANSIENT makes SQLite copy the local strings before they go away, and
    // reset readies the statement for the next step.
    void commit(int setting)
    {
        const std::string name = "Setting" + std::to_string(setting);
        const std::string value = std::to_string(std::rand());
        sqlite3_bind_text(mInsert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(mInsert, 2, value.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(mInsert);
        sqlite3_reset(mInsert);
    }

private:
    sqlite3* mDb = nullptr;
    sqlite3_stmt* mInsert = nullptr;
};

// Times SaveBatch calls with consecutive numbers; for example, first = 20 saves settings 20 to 29.
template <typename Save> double timeBatch(int first, Save save)
{
    QElapsedTimer timer;
    timer.start();
    for (int setting = first; setting < first + SaveBatch; ++setting) {
        save(setting);
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// Thirty batches of each kind alternate, the library's batch first in every pair. Only the timed
// batches are summed.
void compareSaves(const QString& folder)
{
    const QString key = clsSettings::MainKey() + QStringLiteral("\\Bench");
    // The floor's database lies in the throw-away home, so it shares a disk with the store.
    OneConnection floorConnection(folder + QStringLiteral("/floor.sqlite"));
    double library = 0;
    double floor = 0;
    for (int first = 0; first < Saves; first += SaveBatch) {
        library += timeBatch(first, [&key](int setting) {
            varnok::reg_SaveSettingString(key, QStringLiteral("Setting") + QString::number(setting),
                                          QString::number(std::rand()));
        });
        floor += timeBatch(first, [&floorConnection](int setting) { floorConnection.commit(setting); });
    }
    std::printf("%d saves through libvarnok against %d commits on one SQLite connection (WAL, synchronous FULL), "
                "alternated in batches of %d:\n",
                Saves, Saves, SaveBatch);
    printRatio("time", library / floor, 1.5,
               QStringLiteral("%1 ms against %2 ms").arg(library * 1000, 0, 'f', 1).arg(floor * 1000, 0, 'f', 1));
}

// Saves in one long-running process stay as fast as its first ones, and the store's write-ahead log stays small.
void compareLongRun()
{
    const QString key = clsSettings::MainKey() + QStringLiteral("\\LongRun");
    double first = 0;
    double last = 0;
    // With batches starting at 0, 10, …, 2990, the first window is the batches below 300 and the
    // last is those from 2700, 30 batches each. The 2,400 saves in between are run but not timed.
    for (int save = 0; save < LongRunSaves; save += SaveBatch) {
        const double batch = timeBatch(save, [&key](int setting) {
            varnok::reg_SaveSettingString(key, QStringLiteral("Setting") + QString::number(setting % LongRunWindow),
                                          QString::number(std::rand()));
        });
        if (save < LongRunWindow) {
            first += batch;
        } else if (save >= LongRunSaves - LongRunWindow) {
            last += batch;
        }
    }
    // The write-ahead log lies next to the current user's store file, under the same name plus
    // "-wal".
    const QString log =
        QFile::decodeName(QByteArray::fromStdString(registryStoreFile(Hive::CurrentUser))) + QStringLiteral("-wal");
    // A missing log file has size 0 and so counts as 0 MiB.
    const double logMiB = static_cast<double>(QFileInfo(log).size()) / (1024.0 * 1024.0);
    std::printf("%d saves through libvarnok in one process, the last %d against the first %d:\n", LongRunSaves,
                LongRunWindow, LongRunWindow);
    printRatio("time", last / first, 1.5,
               QStringLiteral("%1 ms against %2 ms").arg(last * 1000, 0, 'f', 1).arg(first * 1000, 0, 'f', 1));
    std::printf("  %-18s %5.2f MiB (goal <= %.1f MiB)  %s\n", "write-ahead log", logMiB, LogGoalMiB,
                logMiB <= LogGoalMiB ? "met" : "MISSED");
}

// Watches the X server for a top-level window with the given title to be mapped.
class WindowWatch
{
public:
    // XOpenDisplay(nullptr) uses DISPLAY. Selecting SubstructureNotify on the root window delivers
    // MapNotify events for top-level windows, and XSync with True discards events already queued.
    // The watch is built once, before any program starts, so no map event is missed.
    WindowWatch() : mDisplay(XOpenDisplay(nullptr))
    {
        if (mDisplay != nullptr) {
            XSelectInput(mDisplay, DefaultRootWindow(mDisplay), SubstructureNotifyMask);
            XSync(mDisplay, True);
        }
    }
    ~WindowWatch()
    {
        if (mDisplay != nullptr) {
            XCloseDisplay(mDisplay);
        }
    }
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    bool open() const { return mDisplay != nullptr; }

    // False when no such window came within 30 s.
    bool waitForWindow(const char* title)
    {
        // When nothing is queued, it polls the connection for up to 100 ms, so the 30 s limit is
        // checked at least that often. Events that do not match are dropped.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 30000) {
            if (XPending(mDisplay) == 0) {
                pollfd connection{ConnectionNumber(mDisplay), POLLIN, 0};
                poll(&connection, 1, 100);
                continue;
            }
            XEvent event;
            XNextEvent(mDisplay, &event);
            if (event.type == MapNotify && hasTitle(event.xmap.window, title)) {
                return true;
            }
        }
        return false;
    }

private:
    // Compares the window's name as fetched by XFetchName at the moment of the map event.
    bool hasTitle(Window window, const char* title) const
    {
        char* name = nullptr;
        const bool same = XFetchName(mDisplay, window, &name) != 0 && name != nullptr && std::strcmp(name, title) == 0;
        XFree(name);
        return same;
    }

    Display* mDisplay;
};

struct Started
{
    pid_t process = 0;
    double seconds = 0;
};

// A tray host for the tray icons; trayer ends when a docked icon's program is killed, so it is started again.
void ensureTrayHost(QProcess& trayHost)
{
    // The 300 ms sleep comes before startWindowed starts its timer, so restarting the tray host is
    // never counted in a start time.
    if (trayHost.state() == QProcess::NotRunning) {
        trayHost.start(QStringLiteral("trayer"), {});
        QThread::msleep(300);
    }
}

// Measures from just before the spawn to the first mapped window with the title. If no such window
// appears, the message is printed but about 30 s are still returned and counted.
Started startWindowed(WindowWatch& watch, QProcess& trayHost, const std::string& program, const char* title)
{
    ensureTrayHost(trayHost);
    QElapsedTimer timer;
    timer.start();
    const pid_t child = spawn({program});
    if (!watch.waitForWindow(title)) {
        std::fprintf(stderr, "%s showed no window \"%s\"\n", program.c_str(), title);
    }
    return {child, static_cast<double>(timer.nsecsElapsed()) / 1e9};
}

// SIGKILL and then waitpid, so the child is reaped before the next start.
void stop(pid_t process)
{
    kill(process, SIGKILL);
    waitpid(process, nullptr, 0);
}

// Parses a line like "VmRSS:   12345 kB": after the six-character prefix, trimming and taking the
// first word gives 12345, and dividing by 1024 gives about 12.06 MiB. An unreadable file or a
// missing line yields 0.
double residentMiB(pid_t process)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(process));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    return 0;
}

// Start time uses alternating pairs, each program killed right after its window appears. Memory
// uses one more start of each, both running side by side through the same idle time.
void compareStart(const QString& folder)
{
    WindowWatch watch;
    if (!watch.open()) {
        std::printf("No X server: start-up and idle memory not measured (run bench/run.sh).\n");
        return;
    }
    QProcess trayHost;
    const std::string pelmora = QString(folder + QStringLiteral("/pelmora")).toStdString();
    const std::string minimal = QString(folder + QStringLiteral("/minimal_tray")).toStdString();
    std::vector<double> ours;
    std::vector<double> floor;
    for (int pair = 0; pair < StartPairs; ++pair) {
        const Started program = startWindowed(watch, trayHost, pelmora, "Pelmora");
        stop(program.process);
        ours.push_back(program.seconds);
        const Started baseline = startWindowed(watch, trayHost, minimal, "Minimal");
        stop(baseline.process);
        floor.push_back(baseline.seconds);
    }
    std::printf("Start-up to the window shown against a minimal Qt Widgets program with a tray icon (%d alternated "
                "pairs, medians, trayer as the tray host):\n",
                StartPairs);
    printRatio(
        "time to window", median(ours) / median(floor), 1.2,
        QStringLiteral("%1 ms against %2 ms").arg(median(ours) * 1000, 0, 'f', 1).arg(median(floor) * 1000, 0, 'f', 1));

    const Started program = startWindowed(watch, trayHost, pelmora, "Pelmora");
    const Started baseline = startWindowed(watch, trayHost, minimal, "Minimal");
    QThread::sleep(IdleSeconds);
    const double oursMiB = residentMiB(program.process);
    const double floorMiB = residentMiB(baseline.process);
    stop(program.process);
    stop(baseline.process);
    trayHost.kill();
    trayHost.waitForFinished();
    std::printf("Resident memory after %d s idle, the same two programs:\n", IdleSeconds);
    printRatio("resident memory", oursMiB / floorMiB, 1.3,
               QStringLiteral("%1 MiB against %2 MiB").arg(oursMiB, 0, 'f', 1).arg(floorMiB, 0, 'f', 1));
}

// A throw-away home with a configured gateway: the benchmark never touches the user's settings.
void prepareHome(const QString& home, int port)
{
    // Sets the variables in this process, so every later save and every spawned child uses the
    // temporary home; HOME is the home folder itself. The store folder goes to
    // VARNOK_REGISTRY_DIR, so the user's own settings are not written.
    for (const auto& [name, folder] :
         {std::pair{"HOME", ""}, std::pair{"XDG_CONFIG_HOME", "/config"}, std::pair{"XDG_DATA_HOME", "/data"},
          std::pair{"VARNOK_REGISTRY_DIR", "/registry"}}) {
        const QString path = home + QLatin1String(folder);
        QDir().mkpath(path);
        qputenv(name, QFile::encodeName(path));
    }
    QDir().mkpath(home + QStringLiteral("/Documents"));
    const QString main = clsSettings::MainKey();
    const QString gateway = main + QStringLiteral("\\CLICKATELL");
    // Configures the gateway at the fake gateway's port, plus a Documents folder inside the
    // temporary home.
    const std::pair<QString, std::pair<const char*, QString>> values[] = {
        {main, {"Interface", QStringLiteral("13")}},
        {main, {"CountryCode", QStringLiteral("0041")}},
        {gateway, {"URL", QStringLiteral("http://127.0.0.1:%1/http/sendmsg").arg(port)}},
        {gateway, {"Account", QStringLiteral("shop")}},
        {gateway, {"Login", QStringLiteral("s3cret-pass")}},
        {gateway, {"API", QStringLiteral("9876543")}},
        {QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
         {"Personal", home + QStringLiteral("/Documents")}},
    };
    for (const auto& [key, value] : values) {
        varnok::reg_SaveSettingString(key, QLatin1String(value.first), value.second);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString folder = programfile::folder();
    QTemporaryDir home;
    // The gateway is built before prepareHome because the port goes into the settings. Declared
    // after home, it is destroyed first, stopping its thread while the folder still exists.
    FakeGateway gateway;
    prepareHome(home.path(), gateway.port());
    // The load average is printed as context, since every measurement depends on machine load.
    double load[3] = {};
    getloadavg(load, 3);
    std::printf("Load average at the start: %.2f %.2f %.2f\n", load[0], load[1], load[2]);

    // The send comparison runs first, after the settings exist. The long run follows the saves
    // comparison and uses the same store.
    compareSend(folder + QStringLiteral("/pelmora"), gateway.port());
    compareSaves(home.path());
    compareLongRun();
    compareStart(folder);
    return 0;
}
