#pragma once
// One hive of the registry store: a SQLite database of keys (a tree of names under the root key) and values
// (name, type, bytes). Every failure is a Windows error code; the store file is never replaced or truncated.
// A process keeps one connection per store, shared by its threads: each call below runs whole under the
// connection's lock, and every write is its own committed transaction.

#include "winapi/RegistryStoreFile.h"
#include "winapi/winerror.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class RegistryDatabase
{
public:
    using KeyId = int64_t;
    static constexpr KeyId RootKey = 1;

    struct Value
    {
        uint32_t type = 0;
        std::string data;
    };

    ~RegistryDatabase();
    RegistryDatabase(const RegistryDatabase&) = delete;
    RegistryDatabase& operator=(const RegistryDatabase&) = delete;

    // The process's connection to the hive's store, opened on first use and kept until the program or library
    // unloads. With createStore a missing folder and file are made; the user's hive is always made, since its root
    // key exists from the first call on. A store the process may not write, or that cannot be written where it
    // lies (a full disk, a read-only folder), is opened to be read only, afresh for each caller.
    static int32_t connect(Hive hive, bool createStore, std::shared_ptr<RegistryDatabase>& result);

    bool readOnly() const;

    // Walks the names down from a key; ERROR_FILE_NOT_FOUND when one is missing.
    int32_t findKey(KeyId from, const std::vector<std::string>& names, KeyId& result);
    // Walks down from a key, creating the missing keys in one transaction.
    int32_t createKey(KeyId from, const std::vector<std::string>& names, KeyId& result, bool& created);
    // Deletes a key that has no subkeys, with its values.
    int32_t deleteKey(KeyId key);
    int32_t readValue(KeyId key, std::string_view name, std::optional<Value>& result);
    // Deletes a value; ERROR_FILE_NOT_FOUND when there is none. Its bytes are zeroed and the write-ahead log emptied,
    // so that neither file keeps them.
    int32_t deleteValue(KeyId key, std::string_view name);
    // Stores a value; beforeCommit runs inside the transaction and a nonzero result undoes the write.
    template <typename Step> int32_t writeValue(KeyId key, std::string_view name, const Value& value, Step beforeCommit)
    {
        const std::lock_guard lock(mMutex);
        return write([&] {
            const int32_t stored = storeValue(key, name, value);
            return stored != ERROR_SUCCESS ? stored : beforeCommit();
        });
    }

private:
    explicit RegistryDatabase(sqlite3* db) : mDb(db) {}

    class Statement;
    static int32_t open(Hive hive, bool createStore, std::unique_ptr<RegistryDatabase>& result);
    static int32_t openForWriting(Hive hive, const std::string& file, std::unique_ptr<RegistryDatabase>& result);
    // A store that cannot be written here, opened to be read only.
    static int32_t openForReading(const std::string& file, std::unique_ptr<RegistryDatabase>& result);
    // For a connection given up while the process runs on: its close neither checkpoints nor removes the
    // write-ahead log, which may by then belong to another store at the same path; the log keeps every commit.
    void leaveFilesAlone();
    int32_t schemaVersion(int64_t& result);
    int32_t prepareSchema(Hive hive);
    int32_t exec(const char* sql);
    int32_t switchToWal();
    int32_t error(int code) const;
    int32_t keyExists(KeyId key);
    // Walks down from a key inside the caller's transaction, inserting the missing keys.
    int32_t walkOrCreate(KeyId from, const std::vector<std::string>& names, KeyId& result, bool& created);
    int32_t findChild(KeyId parent, const std::string& name, std::optional<KeyId>& result);
    int32_t storeValue(KeyId key, std::string_view name, const Value& value);
    // Runs the steps inside one write transaction, committing only when they succeed.
    template <typename Steps> int32_t write(Steps steps)
    {
        if (const int32_t begun = exec("BEGIN IMMEDIATE"); begun != ERROR_SUCCESS) {
            return begun;
        }
        const int32_t result = steps();
        if (result != ERROR_SUCCESS) {
            exec("ROLLBACK");
            return result;
        }
        const int32_t committed = exec("COMMIT");
        if (committed != ERROR_SUCCESS) {
            exec("ROLLBACK");
        }
        return committed;
    }

    sqlite3* mDb;
    // Opened to be read only, though SQLite itself may write the file.
    bool mReadOnly = false;
    std::mutex mMutex;
    // Prepared statements by their text, kept for reuse while not in use.
    std::unordered_map<std::string_view, sqlite3_stmt*> mStatements;
};
