/*
 * Drives the registry calls (RegOpenKeyExA, RegCreateKeyExA, RegQueryValueExA, RegDeleteKeyA,
 * RegDeleteValueA, RegCloseKey and the regtest helpers) against their SQLite store, with one file
 * for each hive as named by registryStoreFile. The fixture gives every test an empty registry
 * directory. storePath, descriptorsOn and storedValues then inspect the current-user store from
 * outside the calls under test: through the process's descriptor table and through a separate
 * read-only SQLite connection. Tests cover sharing between threads, case-insensitive names, types
 * and sizes, key-path parsing, deletion and handle checks, file permissions, and broken, missing
 * or linked store files.
 */
#include "RegistryTestSupport.h"
#include "support/TestEnvironment.h"
#include "winapi/RegistryDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <atomic>
#include <sqlite3.h>
#include <thread>

using regtest::Key;
using regtest::load;
using regtest::query;
using regtest::set;
using regtest::store;

namespace {

// The store path depends on the environment, as the permissions test shows by changing it. Call
// this again after any change to the environment; do not cache the result.
std::string storePath()
{
    return registryStoreFile(Hive::CurrentUser);
}

class RegistryTest : public ::testing::Test
{
protected:
    // With a fresh directory in each test, no key or value from an earlier test can change a count
    // or a lookup.
    void SetUp() override { testenv::freshRegistryDir(); }
};

// How many of this process's file descriptors are open on the file.
int descriptorsOn(const QString& file)
{
    // The canonical path is compared with each descriptor's link target, so a relative spelling or
    // a link in the directory path still matches. /proc/self/fd makes this count Linux only.
    const QString target = QFileInfo(file).canonicalFilePath();
    int count = 0;
    // Each entry in the directory is a link to what one descriptor is open on. An entry adds one
    // to the count only when its target is the store file.
    for (const QFileInfo& entry : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System)) {
        count += entry.symLinkTarget() == target ? 1 : 0;
    }
    return count;
}

// The number of stored values, read on a connection of the test's own.
int storedValues()
{
    sqlite3* db = nullptr;
    // The count stays -1 when the open or the query fails, so a broken read cannot pass for an
    // empty store.
    int count = -1;
    // Read-only and separate from the registry's own connection, this one sees only committed
    // rows. A matching count therefore proves the saves were committed.
    if (sqlite3_open_v2(storePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, "SELECT COUNT(*) FROM registry_values",
            [](void* result, int, char** row, char**) {
                *static_cast<int*>(result) = std::atoi(row[0]);
                return 0;
            },
            &count, nullptr);
    }
    // The close is reached on both paths: sqlite3_close accepts a null handle and also the handle
    // a failed open leaves behind.
    sqlite3_close(db);
    return count;
}

} // namespace

TEST_F(RegistryTest, ThreadsShareOneConnectionAndEverySaveIsCommitted)
{
    // 4 threads each make 25 saves, so the store should hold 4 × 25 = 100 values at the end.
    constexpr int Threads = 4;
    constexpr int Saves = 25;
    std::atomic<int> failures = 0;
    std::vector<std::thread> writers;
    for (int thread = 0; thread < Threads; ++thread) {
        writers.emplace_back([thread, &failures] {
            for (int save = 0; save < Saves; ++save) {
                // Each thread writes under its own key, with value names "0" to "24". Every save
                // is read back at once, and any failure adds to the shared atomic counter.
                const std::string key = "Software\\Thread" + std::to_string(thread);
                if (store(HKEY_CURRENT_USER, key, std::to_string(save).c_str(), REG_SZ, "x") != ERROR_SUCCESS ||
                    load(HKEY_CURRENT_USER, key, std::to_string(save).c_str()).data != "x") {
                    ++failures;
                }
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    EXPECT_EQ(failures, 0);
    // Exactly one descriptor is open on the file here. The check connection in storedValues is
    // closed by then, so all 100 saves from 4 threads went through the registry's one connection.
    EXPECT_EQ(descriptorsOn(QString::fromStdString(storePath())), 1) << "one connection for all the calls";
    EXPECT_EQ(storedValues(), Threads * Saves) << "every save is committed, seen by another connection";

    // A store replaced under the running process is noticed: the calls reach the new file.
    const QString path = QString::fromStdString(storePath());
    // The file and its write-ahead log are moved away from the path while the connection is still
    // open. The old value must then be missing and a new save must land in a store that holds only
    // that value. This shows the calls follow the path to the new file rather than the old inode.
    ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".old")));
    QFile::remove(path + QStringLiteral("-wal"));
    EXPECT_EQ(load(HKEY_CURRENT_USER, "Software\\Thread0", "0").result, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(store(HKEY_CURRENT_USER, "Software", "New", REG_SZ, "y"), ERROR_SUCCESS);
    EXPECT_EQ(storedValues(), 1);
}

TEST_F(RegistryTest, NamesCompareCaseInsensitivelyAndKeepTheSpellingTheyWereMadeWith)
{
    // Both writes name the same key and value in different spellings. The second replaces "0049"
    // with "0043" and adds no second value.
    ASSERT_EQ(store(HKEY_CURRENT_USER, "Software\\KORVAL\\Pelmora", "CountryCode", REG_SZ, "0049"), ERROR_SUCCESS);
    ASSERT_EQ(store(HKEY_CURRENT_USER, "SOFTWARE\\korval\\PELMORA", "COUNTRYCODE", REG_SZ, "0043"), ERROR_SUCCESS);

    const regtest::Value value = load(HKEY_CURRENT_USER, "software\\Korval\\pelmora", "countrycode");
    EXPECT_EQ(value.result, ERROR_SUCCESS);
    EXPECT_EQ(value.data, "0043");
    // Only ASCII letters fold: the Windows-1252 letters "ä" and "Ä" are different names.
    ASSERT_EQ(store(HKEY_CURRENT_USER, "K\xe4y", "\xe4", REG_SZ, "small"), ERROR_SUCCESS);
    EXPECT_EQ(load(HKEY_CURRENT_USER, "K\xc4y", "\xe4").result, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(load(HKEY_CURRENT_USER, "k\xe4Y", "\xc4").result, ERROR_FILE_NOT_FOUND);

    // Committed rows stand in the store file or its write-ahead log.
    const QString path = QString::fromStdString(storePath());
    // The file and its log together hold every committed row. The first spellings appear there and
    // the later spellings never do, so a write to an existing name keeps the stored name as it
    // was.
    const QByteArray content = testenv::readFile(path) + testenv::readFile(path + QStringLiteral("-wal"));
    EXPECT_TRUE(content.contains("CountryCode"));
    EXPECT_TRUE(content.contains("KORVAL"));
    EXPECT_FALSE(content.contains("COUNTRYCODE"));
    EXPECT_FALSE(content.contains("korval"));
}

TEST_F(RegistryTest, ValuesKeepTheirTypeAndBytes)
{
    Key key;
    ASSERT_EQ(regtest::create(HKEY_CURRENT_USER, "Types", key), ERROR_SUCCESS);
    struct Case
    {
        const char* name;
        DWORD type;
        std::string data;
    };
    // Data is stored byte for byte, and nothing adds a terminator. "Text" keeps its trailing NUL,
    // "NoNul" stays without one and "Empty" stays zero bytes long. "Binary" holds NULs and 0xff,
    // and "Number" is the DWORD 7 as four little-endian bytes.
    const Case cases[] = {
        {"Text", REG_SZ, std::string("abc\0", 4)},
        {"NoNul", REG_SZ, "abc"},
        {"Empty", REG_SZ, ""},
        {"Expand", REG_EXPAND_SZ, std::string("%HOME%\0", 7)},
        {"Binary", REG_BINARY, std::string("\0\x01\0\xff\0", 5)},
        {"Number", REG_DWORD, std::string("\x07\0\0\0", 4)},
    };
    // Every case is written before any is read, so a later write that clobbered an earlier value
    // would show up.
    for (const Case& c : cases) {
        ASSERT_EQ(set(key, c.name, c.type, c.data), ERROR_SUCCESS) << c.name;
    }
    for (const Case& c : cases) {
        const regtest::Value value = query(key, c.name);
        EXPECT_EQ(value.result, ERROR_SUCCESS) << c.name;
        EXPECT_EQ(value.type, c.type) << c.name;
        EXPECT_EQ(value.data, c.data) << c.name;
    }
    // A new write replaces the type too.
    ASSERT_EQ(set(key, "number", REG_SZ, std::string("7\0", 2)), ERROR_SUCCESS);
    EXPECT_EQ(query(key, "Number").type, REG_SZ);
}

TEST_F(RegistryTest, QueryReportsTypeAndSizeAndRefusesASmallBuffer)
{
    Key key;
    ASSERT_EQ(regtest::create(HKEY_CURRENT_USER, "Sizes", key), ERROR_SUCCESS);
    ASSERT_EQ(set(key, "Text", REG_SZ, std::string("abcd\0", 5)), ERROR_SUCCESS);

    DWORD type = 0;
    DWORD size = 0;
    // With no data buffer, the call still reports the type and the full byte size: 5, that is
    // "abcd" plus its NUL.
    EXPECT_EQ(RegQueryValueExA(key, "Text", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 5u);

    char buffer[8] = "xxxxxxx";
    // A 4-byte buffer is short of 5 bytes: the call returns ERROR_MORE_DATA, sets size to the 5
    // bytes needed and writes nothing.
    size = 4;
    EXPECT_EQ(RegQueryValueExA(key, "Text", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(std::string(buffer), "xxxxxxx") << "nothing written into a small buffer";

    // The 8-byte buffer fits, so 5 bytes are copied and size is set to the length actually
    // written, not to the buffer size.
    size = sizeof buffer;
    EXPECT_EQ(RegQueryValueExA(key, "Text", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(std::string(buffer, 5), std::string("abcd\0", 5));

    // Asking for no data and no size is allowed. A data buffer without a size is refused, since
    // the call could not know how much may be written.
    EXPECT_EQ(RegQueryValueExA(key, "Text", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExA(key, "Text", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueExA(key, "Missing", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, EmptyAndNullNamesReachTheUnnamedValue)
{
    Key key;
    ASSERT_EQ(regtest::create(HKEY_CURRENT_USER, "Unnamed", key), ERROR_SUCCESS);
    // A null name and an empty name reach the same unnamed value, so the second write overwrites
    // "first".
    ASSERT_EQ(set(key, nullptr, REG_SZ, "first"), ERROR_SUCCESS);
    EXPECT_EQ(query(key, "").data, "first");
    ASSERT_EQ(set(key, "", REG_SZ, "second"), ERROR_SUCCESS);
    EXPECT_EQ(query(key, nullptr).data, "second");
    // No wildcard matching is done: "*" looks up a value of that exact name, which does not exist.
    EXPECT_EQ(query(key, "*").result, ERROR_FILE_NOT_FOUND) << "\"*\" is an ordinary name to the store";
}

TEST_F(RegistryTest, EmptyPartsOfAKeyPathAreSkipped)
{
    // The path splits on backslashes and drops empty parts, so leading, trailing and doubled
    // separators leave just A and B. All five spellings below reach that same key.
    ASSERT_EQ(store(HKEY_CURRENT_USER, "\\A\\\\B\\", "V", REG_SZ, "x"), ERROR_SUCCESS);
    for (const char* path : {"A\\B", "\\A\\B", "A\\B\\", "A\\\\\\B", "\\\\A\\B\\\\"}) {
        EXPECT_EQ(load(HKEY_CURRENT_USER, path, "V").data, "x") << path;
    }
    // An empty or backslash-only path is the key itself: here the hive root.
    ASSERT_EQ(store(HKEY_CURRENT_USER, "\\\\\\", "RootValue", REG_SZ, "r"), ERROR_SUCCESS);
    EXPECT_EQ(load(HKEY_CURRENT_USER, "", "RootValue").data, "r");
    EXPECT_EQ(load(HKEY_CURRENT_USER, "A", "RootValue").result, ERROR_FILE_NOT_FOUND);

    Key a;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "A", 0, KEY_ALL_ACCESS, a.out()), ERROR_SUCCESS);
    // A leading backslash below a handle is still relative to the handle's key, not to the hive
    // root.
    EXPECT_EQ(load(a, "\\B", "V").data, "x") << "a path below a handle is relative to its key";
    ASSERT_EQ(set(a, "InA", REG_SZ, "a"), ERROR_SUCCESS);
    Key same;
    // A null subkey opens the handle's own key again, so a value set through one handle is read
    // through the other.
    ASSERT_EQ(RegOpenKeyExA(a, nullptr, 0, KEY_ALL_ACCESS, same.out()), ERROR_SUCCESS) << "no path: the key itself";
    EXPECT_EQ(query(same, "InA").data, "a");
}

TEST_F(RegistryTest, OddNamesAndDataRoundTrip)
{
    struct Case
    {
        const char* what;
        std::string path;
        std::string name;
        std::string data;
    };
    const std::string longName(100000, 'n');
    // The cases cover: a 100000-character key name as one part; 2000 keys of one path, whose
    // trailing backslash is dropped as above; a 100000-character value name; 1 << 20 = 1048576
    // bytes of data; Windows-1252 and UTF-8 bytes; and quotes, percent signs and SQL text, which
    // must come back as plain names.
    const Case cases[] = {
        {"very long key path", std::string(100000, 'k'), "V", "x"},
        {"very long path of many keys",
         [] {
             std::string path;
             for (int i = 0; i < 2000; ++i) {
                 path += "key" + std::to_string(i) + "\\";
             }
             return path;
         }(),
         "V", "y"},
        {"very long value name", "Odd", longName, "z"},
        {"very long data", "Odd", "Long", std::string(1 << 20, 'd')},
        {"Windows-1252 names", "Odd\\\xc4rger\\\x80", "\xfc\xdf", "\xe4"},
        {"UTF-8 names", "Odd\\\xc3\xa4", "\xe2\x82\xac", "e"},
        {"quotes and percent signs", "Odd\\'%_\"", "'; DROP TABLE registry_keys; --", "q"},
        {"embedded NULs in data", "Odd", "Nuls", std::string("\0a\0\0b\0", 6)},
    };
    for (const Case& c : cases) {
        // All cases are stored as REG_BINARY, so the data bytes are kept as given. Several cases
        // share the key "Odd" under different value names, and every store happens before any
        // load.
        ASSERT_EQ(store(HKEY_CURRENT_USER, c.path, c.name.c_str(), REG_BINARY, c.data), ERROR_SUCCESS) << c.what;
    }
    for (const Case& c : cases) {
        const regtest::Value value = load(HKEY_CURRENT_USER, c.path, c.name.c_str());
        EXPECT_EQ(value.result, ERROR_SUCCESS) << c.what;
        EXPECT_EQ(value.data, c.data) << c.what;
    }
}

TEST_F(RegistryTest, DeleteKeyRemovesALeafKeyWithItsValues)
{
    ASSERT_EQ(store(HKEY_CURRENT_USER, "Parent\\Child", "V", REG_SZ, "x"), ERROR_SUCCESS);
    Key child;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Parent\\Child", 0, KEY_ALL_ACCESS, child.out()), ERROR_SUCCESS);

    // A key that still has a subkey is refused with ERROR_ACCESS_DENIED and is left in place.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Parent"), ERROR_ACCESS_DENIED) << "a key with subkeys stays";
    // The path is matched case-insensitively, so the mixed-case spelling deletes Child. A second
    // delete then finds nothing.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "parent\\CHILD"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Parent\\Child"), ERROR_FILE_NOT_FOUND);
    // A handle opened before the delete stays valid as a handle, but reads and writes through it
    // return ERROR_KEY_DELETED.
    EXPECT_EQ(query(child, "V").result, ERROR_KEY_DELETED) << "an open handle of a deleted key";
    EXPECT_EQ(set(child, "V", REG_SZ, "y"), ERROR_KEY_DELETED);

    // Storing under the same path makes a new key. The deleted key's values are not revived, and
    // the old handle does not reach the new key.
    ASSERT_EQ(store(HKEY_CURRENT_USER, "Parent\\Child", "Other", REG_SZ, "y"), ERROR_SUCCESS);
    EXPECT_EQ(load(HKEY_CURRENT_USER, "Parent\\Child", "V").result, ERROR_FILE_NOT_FOUND) << "values went too";
    EXPECT_EQ(query(child, "Other").result, ERROR_KEY_DELETED) << "a new key of the same name is another key";
    // An empty path names the hive root, which cannot be deleted. A null path is an invalid
    // parameter instead.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED) << "the hive root stays";
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, nullptr), ERROR_INVALID_PARAMETER);
}

// The store holds passwords: a value deleted is gone from every file of the store, and so is the text it held
// before.
TEST_F(RegistryTest, ADeletedValueLeavesNoneOfItsTextsInTheStoreFiles)
{
    const char* const key = "Software\\KORVAL\\Pelmora\\EDIS";
    ASSERT_EQ(store(HKEY_CURRENT_USER, key, "Account", REG_SZ, "shop"), ERROR_SUCCESS);
    // Login is written twice, so both the current text and the one it replaced must vanish after
    // the delete.
    ASSERT_EQ(store(HKEY_CURRENT_USER, key, "Login", REG_SZ, "first-Passw0rd-of-many"), ERROR_SUCCESS);
    ASSERT_EQ(store(HKEY_CURRENT_USER, key, "Login", REG_SZ, "then-a-longer-Secret-9"), ERROR_SUCCESS);
    const QString path = QString::fromStdString(storePath());
    // files() rereads the main file, the log and the shared-memory file on each call, so it sees
    // their state at that moment.
    const auto files = [&path]() -> QByteArray {
        return testenv::readFile(path) + testenv::readFile(path + QStringLiteral("-wal")) +
               testenv::readFile(path + QStringLiteral("-shm"));
    };
    // The current secret must be visible before the delete, so its absence afterwards proves it
    // was removed and not merely never written.
    ASSERT_TRUE(files().contains("then-a-longer-Secret-9"));

    Key opened;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_ALL_ACCESS, opened.out()), ERROR_SUCCESS);
    // The lowercase name deletes "Login"; "Account" on the same key must survive.
    EXPECT_EQ(RegDeleteValueA(opened, "login"), ERROR_SUCCESS);
    EXPECT_EQ(query(opened, "Login").result, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(query(opened, "Account").data, "shop") << "the other values stay";
    const QByteArray after = files();
    EXPECT_FALSE(after.contains("then-a-longer-Secret-9"));
    EXPECT_FALSE(after.contains("first-Passw0rd-of-many"));
    EXPECT_EQ(storedValues(), 1) << "read by another connection";

    // Deleting the value again reports that it is not found. An integer cast to a handle, which no
    // call returned, is refused as an invalid handle.
    EXPECT_EQ(RegDeleteValueA(opened, "Login"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValueA(reinterpret_cast<HKEY>(uintptr_t{42}), "Login"), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, HandlesAreCheckedAndOpeningNeverCreates)
{
    HKEY handle = nullptr;
    // Opening a missing path fails and leaves the output handle null. Opening the missing parent
    // also fails, so opening creates nothing.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Absent\\Key", 0, KEY_ALL_ACCESS, &handle), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Absent", 0, KEY_ALL_ACCESS, &handle), ERROR_FILE_NOT_FOUND);

    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Made", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                              &handle, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    EXPECT_EQ(RegCloseKey(handle), ERROR_SUCCESS);
    // Once closed, the handle value is rejected everywhere: by a second close, by a query, and
    // likewise by a query on a null handle.
    EXPECT_EQ(RegCloseKey(handle), ERROR_INVALID_HANDLE);
    EXPECT_EQ(query(handle, "V").result, ERROR_INVALID_HANDLE);
    EXPECT_EQ(query(nullptr, "V").result, ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Made", 0, KEY_ALL_ACCESS, nullptr), ERROR_INVALID_PARAMETER);
    // The same name in another case opens the key made above and reports REG_OPENED_EXISTING_KEY.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "made", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                              &handle, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    EXPECT_EQ(RegCloseKey(handle), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS) << "closing a hive root is harmless";
}

TEST_F(RegistryTest, UserStoreIsPrivateToTheUser)
{
    const QByteArray saved = qgetenv("VARNOK_REGISTRY_DIR");
    const QString config = testenv::homeDir() + QStringLiteral("/private-config");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    // With the registry directory unset, the store falls back to XDG_CONFIG_HOME/varnok, while the
    // local-machine store stays at a fixed system path.
    qunsetenv("VARNOK_REGISTRY_DIR");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));

    EXPECT_EQ(storePath(), config.toStdString() + "/varnok/HKEY_CURRENT_USER.sqlite");
    EXPECT_EQ(registryStoreFile(Hive::LocalMachine), "/var/lib/varnok/HKEY_LOCAL_MACHINE.sqlite");
    const LONG stored = store(HKEY_CURRENT_USER, "Software\\KORVAL\\Pelmora\\Gateway", "Password", REG_SZ, "secret");
    // Both paths are captured while the changed environment is in force, since storePath gives
    // another path once it is restored.
    const QFileInfo folder(config + QStringLiteral("/varnok"));
    const QFileInfo file(QString::fromStdString(storePath()));

    // The environment is restored right after the last call that needs it, before the remaining
    // checks.
    qputenv("VARNOK_REGISTRY_DIR", saved);
    qputenv("XDG_CONFIG_HOME", savedConfig);
    EXPECT_EQ(stored, ERROR_SUCCESS);
    const auto owner = QFile::ReadOwner | QFile::WriteOwner;
    // The User bits are masked out because they describe the current user's own access, not the
    // file's mode. What remains must be exactly owner read, write and execute for the folder and
    // owner read and write for the file, with no group or other bits.
    EXPECT_EQ(folder.permissions() & ~QFile::Permissions(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              owner | QFile::ExeOwner);
    EXPECT_EQ(file.permissions() & ~QFile::Permissions(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), owner);
}

TEST_F(RegistryTest, ABrokenStoreFileFailsEveryCallAndIsNeverReplaced)
{
    const QString path = QString::fromStdString(storePath());
    // 200 copies of a line of text make a file that is clearly not a database. Every call must
    // fail with ERROR_BADDB, leave the bytes unchanged and create no log file.
    const QByteArray garbage = QByteArray("this is not a database, but the user's file\n").repeated(200);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    Key key;
    EXPECT_EQ(regtest::create(HKEY_CURRENT_USER, "Software", key), ERROR_BADDB);
    EXPECT_EQ(store(HKEY_CURRENT_USER, "", "V", REG_SZ, "x"), ERROR_BADDB);
    EXPECT_EQ(load(HKEY_CURRENT_USER, "", "V").result, ERROR_BADDB);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software"), ERROR_BADDB);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), garbage);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));

    // A store that cannot be opened at all: a folder stands where the file belongs.
    testenv::freshRegistryDir();
    // A directory at the store path cannot be opened as a file, so calls report ERROR_CANTOPEN
    // rather than ERROR_BADDB.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(storePath())));
    EXPECT_EQ(store(HKEY_CURRENT_USER, "", "V", REG_SZ, "x"), ERROR_CANTOPEN);
    EXPECT_EQ(load(HKEY_CURRENT_USER, "", "V").result, ERROR_CANTOPEN);
}

TEST_F(RegistryTest, ALinkPlantedInTheStoresPlaceIsNotFollowed)
{
    // The link points at a store of another's: it is neither read nor written.
    const QString elsewhere = testenv::homeDir() + QStringLiteral("/other-store.sqlite");
    QFile::remove(elsewhere);
    {
        const QByteArray saved = qgetenv("VARNOK_REGISTRY_DIR");
        // The registry directory is pointed at the home folder just long enough to make a real
        // store holding "theirs". That store is moved elsewhere, and the directory setting is
        // restored.
        qputenv("VARNOK_REGISTRY_DIR", QFile::encodeName(testenv::homeDir()));
        QFile::remove(QString::fromStdString(storePath()));
        ASSERT_EQ(store(HKEY_CURRENT_USER, "Software", "V", REG_SZ, "theirs"), ERROR_SUCCESS);
        ASSERT_TRUE(QFile::rename(QString::fromStdString(storePath()), elsewhere));
        qputenv("VARNOK_REGISTRY_DIR", saved);
    }
    // A link now stands at the store path. Any failing result passes, but the linked store's bytes
    // must stay exactly as they were.
    ASSERT_TRUE(QFile::link(elsewhere, QString::fromStdString(storePath())));
    const QByteArray before = testenv::readFile(elsewhere);

    EXPECT_NE(load(HKEY_CURRENT_USER, "Software", "V").result, ERROR_SUCCESS);
    EXPECT_NE(store(HKEY_CURRENT_USER, "Software", "V", REG_SZ, "mine"), ERROR_SUCCESS);
    EXPECT_EQ(testenv::readFile(elsewhere), before);
}
