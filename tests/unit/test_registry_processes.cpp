// The registry store shared by several processes: writers at the same moment, a writer killed mid-way, and a
// process without the right to write the machine hive.

#include "RegistryTestSupport.h"
#include "core/services/varnokbinding.h"
#include "support/TestEnvironment.h"
#include "winapi/RegistryDatabase.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <set>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using regtest::load;
using regtest::store;

namespace {

const std::string Key = "Software\\KORVAL\\Pelmora\\Concurrent";

std::string valueName(int writer, int index)
{
    // Writer and index give a unique name, for example writer 1 and index 42 give "W1-42", so two
    // writers never overwrite each other and any lost write shows as one missing name.
    return "W" + std::to_string(writer) + "-" + std::to_string(index);
}

// Runs body in a child process and returns the child's id; the child's exit code is body's result.
template <typename Body> pid_t spawn(Body body)
{
    const pid_t child = fork();
    if (child == 0) {
        // _exit skips atexit handlers, static destructors and the flushing of stdio buffers copied
        // from the parent, so the child never returns into the test framework or prints the
        // parent's output twice.
        _exit(body());
    }
    return child;
}

int exitCode(pid_t child)
{
    int status = 0;
    // Blocks until the child ends; a child ended by a signal, such as the writer killed below, has
    // no exit code and yields -1.
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool readInt(int fd, int& value)
{
    // A whole int or nothing: end of pipe (read returns 0), an error or a short read all give
    // false, which ends the loops that collect reports.
    return read(fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value);
}

class RegistryProcessTest : public ::testing::Test
{
protected:
    void SetUp() override { testenv::freshRegistryDir(); }
};

} // namespace

TEST_F(RegistryProcessTest, TwoWritersAtTheSameMomentLoseNothing)
{
    constexpr int ValuesPerWriter = 1000;
    int start[2];
    // A start gun: nothing is ever written to this pipe, and a read on it returns 0 only once
    // every copy of its write end is closed.
    ASSERT_EQ(pipe(start), 0);
    pid_t writers[2];
    for (int writer = 0; writer < 2; ++writer) {
        // Capturing writer by reference is enough here, since fork gives the child a copy of the
        // parent's memory holding the writer number of that moment.
        writers[writer] = spawn([&] {
            // The child must drop its inherited write end, or the pipe could never reach end of
            // file while the child itself waits on it.
            close(start[1]);
            char go = 0;
            // Both wait on the same pipe, so they begin together when it closes.
            static_cast<void>(read(start[0], &go, 1));
            for (int i = 0; i < ValuesPerWriter; ++i) {
                if (store(HKEY_CURRENT_USER, Key, valueName(writer, i).c_str(), REG_SZ, std::to_string(i)) !=
                    ERROR_SUCCESS) {
                    return 1;
                }
            }
            return 0;
        });
    }
    // Closed only after both forks: closing the write end earlier would release the first writer
    // before the second exists, and the two would not start together.
    close(start[0]);
    close(start[1]);
    EXPECT_EQ(exitCode(writers[0]), 0);
    EXPECT_EQ(exitCode(writers[1]), 0);

    int found = 0;
    for (int writer = 0; writer < 2; ++writer) {
        for (int i = 0; i < ValuesPerWriter; ++i) {
            found += load(HKEY_CURRENT_USER, Key, valueName(writer, i).c_str()).data == std::to_string(i) ? 1 : 0;
        }
    }
    EXPECT_EQ(found, 2 * ValuesPerWriter);
}

TEST_F(RegistryProcessTest, AValueReadWhileAnotherProcessRewritesItIsNeverTakenAsAbsent)
{
    // Values of changing length, the longer one beyond any first guess of the reader.
    const std::string shortText = "1";
    const std::string longText(1000, 'x');
    // Seeded before the writer starts, so a default answer later can only come from a read that
    // met a rewrite; the trailing NUL is part of the stored data.
    ASSERT_EQ(store(HKEY_CURRENT_USER, Key, "Changing", REG_SZ, shortText + '\0'), ERROR_SUCCESS);
    int stop[2];
    ASSERT_EQ(pipe(stop), 0);
    const pid_t writer = spawn([&] {
        close(stop[1]);
        // Non-blocking, so while the parent holds the write end open, read returns -1 at once and
        // the loop goes on; only after the parent closes it does read return 0.
        fcntl(stop[0], F_SETFL, O_NONBLOCK);
        char done = 0;
        for (int i = 0; read(stop[0], &done, 1) != 0; ++i) {
            if (store(HKEY_CURRENT_USER, Key, "Changing", REG_SZ, (i % 2 == 0 ? longText : shortText) + '\0') !=
                ERROR_SUCCESS) {
                return 1;
            }
        }
        return 0;
    });
    close(stop[0]);

    int absent = 0;
    // The reader passes "absent" as default and gets it back only when the value was not found;
    // all 3000 reads happen while the writer keeps rewriting.
    for (int i = 0; i < 3000; ++i) {
        const QString read = varnok::reg_GetSettingString(QString::fromStdString(Key), QStringLiteral("Changing"),
                                                          QStringLiteral("absent"));
        absent += read == QStringLiteral("absent") ? 1 : 0;
    }
    close(stop[1]);
    EXPECT_EQ(exitCode(writer), 0);
    EXPECT_EQ(absent, 0);
}

TEST_F(RegistryProcessTest, AWriterKilledMidwayLeavesEveryReturnedWrite)
{
    int reports[2];
    ASSERT_EQ(pipe(reports), 0);
    const pid_t writer = spawn([&] {
        close(reports[0]);
        // Writes until killed: value i is 64 KiB of the letter 'a' + i % 26, and i goes into the
        // pipe only after store returned success.
        for (int i = 0;; ++i) {
            // Large values keep a write busy long enough for the kill to land inside one now and then.
            if (store(HKEY_CURRENT_USER, Key, valueName(0, i).c_str(), REG_BINARY,
                      std::string(64 * 1024, 'a' + i % 26)) != ERROR_SUCCESS ||
                write(reports[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) {
                return 1;
            }
        }
    });
    close(reports[1]);
    std::set<int> returned;
    for (int index = 0; returned.size() < 300 && readInt(reports[0], index);) {
        returned.insert(index);
    }
    kill(writer, SIGKILL);
    EXPECT_EQ(exitCode(writer), -1) << "the writer was killed, it did not stop by itself";
    // Drains reports sent before the kill; the parent closed its own write end earlier, so once
    // the dead child's copy is gone read hits end of file.
    for (int index = 0; readInt(reports[0], index);) {
        returned.insert(index);
    }
    close(reports[0]);
    ASSERT_GE(returned.size(), 300u);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(registryStoreFile(Hive::CurrentUser).c_str(), &db), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);

    int intact = 0;
    for (const int index : returned) {
        // Every reported index must read back in full, e.g. index 27 as 65536 copies of 'b' ('a' +
        // 27 % 26).
        intact +=
            load(HKEY_CURRENT_USER, Key, valueName(0, index).c_str()).data == std::string(64 * 1024, 'a' + index % 26)
                ? 1
                : 0;
    }
    EXPECT_EQ(intact, static_cast<int>(returned.size()));
    EXPECT_EQ(store(HKEY_CURRENT_USER, Key, "After", REG_SZ, "x"), ERROR_SUCCESS) << "the store is still writable";
}

// The machine hive belongs to root: another user may read it but not change it. Run as root, the test drops to
// the user nobody in a child process; run as a user, the store's folder and file are made read-only instead.
TEST_F(RegistryProcessTest, OnlyRootWritesTheMachineHive)
{
    char folderTemplate[] = "/tmp/varnok-machine-XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    const std::string folder = folderTemplate;
    // mkdtemp creates the folder with mode 0700; 0755 lets a process of another user, the child
    // dropped to nobody, reach the store file.
    chmod(folder.c_str(), 0755);
    const QByteArray saved = qgetenv("VARNOK_REGISTRY_DIR");
    qputenv("VARNOK_REGISTRY_DIR", QByteArray::fromStdString(folder));
    const std::string eventKey = "System\\CurrentControlSet\\Services\\EventLog\\Application\\KORVAL";
    const std::string file = registryStoreFile(Hive::LocalMachine);
    ASSERT_EQ(store(HKEY_LOCAL_MACHINE, eventKey, "TypesSupported", REG_DWORD, std::string("\x07\0\0\0", 4)),
              ERROR_SUCCESS);
    struct stat info
    {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u) << "readable by every user";
    const bool root = geteuid() == 0;
    // Without root the child stays the same user, so only modes can refuse writes: the file
    // becomes read-only and the folder closed to new files.
    if (!root) {
        chmod(file.c_str(), 0444);
        chmod(folder.c_str(), 0555);
    }

    int results[2];
    ASSERT_EQ(pipe(results), 0);
    const pid_t child = spawn([&] {
        close(results[0]);
        // Group first: once setuid has dropped root, the process could no longer change its group.
        if (root && (setgid(65534) != 0 || setuid(65534) != 0)) {
            return 1;
        }
        regtest::Key key;
        DWORD type = 0;
        DWORD size = 0;
        regtest::Key readOnly;
        // Opened before the array is built so its last entry can query through readOnly only when
        // this open succeeded, and otherwise repeats the open's error.
        const LONG opened = RegOpenKeyExA(HKEY_LOCAL_MACHINE, eventKey.c_str(), 0, 0x20019, readOnly.out());
        const LONG outcomes[] = {
            regtest::create(HKEY_LOCAL_MACHINE, eventKey, key),
            store(HKEY_LOCAL_MACHINE, "", "New", REG_SZ, "x"),
            RegDeleteKeyA(HKEY_LOCAL_MACHINE, eventKey.c_str()),
            RegOpenKeyExA(HKEY_LOCAL_MACHINE, eventKey.c_str(), 0, KEY_ALL_ACCESS, key.out()),
            opened,
            opened == ERROR_SUCCESS ? RegQueryValueExA(readOnly, "TypesSupported", nullptr, &type, nullptr, &size)
                                    : opened,
        };
        return write(results[1], outcomes, sizeof outcomes) == static_cast<ssize_t>(sizeof outcomes) ? 0 : 1;
    });
    close(results[1]);
    LONG outcomes[6] = {};
    const bool reported = read(results[0], outcomes, sizeof outcomes) == static_cast<ssize_t>(sizeof outcomes);
    close(results[0]);
    EXPECT_EQ(exitCode(child), 0);

    chmod(folder.c_str(), 0755);
    EXPECT_EQ(load(HKEY_LOCAL_MACHINE, eventKey, "TypesSupported").data, std::string("\x07\0\0\0", 4));
    EXPECT_EQ(load(HKEY_LOCAL_MACHINE, "", "New").result, ERROR_FILE_NOT_FOUND);
    qputenv("VARNOK_REGISTRY_DIR", saved);
    QDir(QString::fromStdString(folder)).removeRecursively();

    // Checked only after the cleanup above, so a child that reported nothing still leaves the
    // variable restored and the folder removed.
    ASSERT_TRUE(reported);
    EXPECT_EQ(outcomes[0], ERROR_ACCESS_DENIED) << "create";
    EXPECT_EQ(outcomes[1], ERROR_ACCESS_DENIED) << "set";
    EXPECT_EQ(outcomes[2], ERROR_ACCESS_DENIED) << "delete";
    EXPECT_EQ(outcomes[3], ERROR_ACCESS_DENIED) << "open for all access";
    EXPECT_EQ(outcomes[4], ERROR_SUCCESS) << "open for reading";
    EXPECT_EQ(outcomes[5], ERROR_SUCCESS) << "read";
}
