#include "winapi/RegistryDatabase.h"

#include "winapi/DocumentsFolder.h"
#include "winapi/XdgFolders.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Long enough for another process's write to finish, short enough that a stuck store does not hang the caller.
constexpr int BusyTimeoutMs = 10000;
constexpr int SchemaVersion = 1;

// The user's hive starts with the shell-folder key, as on Windows, so its "Personal" value can be read at once.

const char* const Schema = R"(
CREATE TABLE registry_keys (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    parent INTEGER NOT NULL,
    name TEXT NOT NULL COLLATE NOCASE,
    UNIQUE (parent, name));
CREATE TABLE registry_values (
    key INTEGER NOT NULL,
    name TEXT NOT NULL COLLATE NOCASE,
    type INTEGER NOT NULL,
    data BLOB NOT NULL,
    PRIMARY KEY (key, name));
INSERT INTO registry_keys (id, parent, name) VALUES (1, 0, '');
PRAGMA user_version = 1;
)";

// Makes the folder and an empty store file with the hive's modes; an existing file is left as it is.
int32_t createStoreFile(Hive hive, const std::string& file)
{
    const bool user = hive == Hive::CurrentUser;
    if (!xdg::makeFolders(file.substr(0, file.rfind('/')), user ? 0700 : 0755)) {
        return fromErrno(errno, ERROR_CANTOPEN);
    }
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, user ? 0600 : 0644);
    if (fd < 0) {
        return errno == EEXIST ? ERROR_SUCCESS : fromErrno(errno, ERROR_CANTOPEN);
    }
    ::close(fd);
    return ERROR_SUCCESS;
}

// An SQLite URI that reads the file as it stands, taking no lock and making no file beside it.
std::string immutableUri(const std::string& file)
{
    std::string uri = "file:";
    for (const char ch : file) {
        if (ch == '%' || ch == '?' || ch == '#') {
            constexpr char Hex[] = "0123456789ABCDEF";
            const auto byte = static_cast<unsigned char>(ch);
            uri += {'%', Hex[byte >> 4], Hex[byte & 0xF]};
        } else {
            uri += ch;
        }
    }
    return uri + "?immutable=1";
}

// What tells one store file from another: a file replaced or moved into its place is another file. Size and
// modification time are no guide, since SQLite's own checkpoints change both.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;

    static std::optional<FileIdentity> of(const std::string& file)
    {
        struct stat info
        {};
        if (::stat(file.c_str(), &info) != 0) {
            return std::nullopt;
        }
        return FileIdentity{info.st_dev, info.st_ino};
    }
    bool operator==(const FileIdentity&) const = default;
};

// The connection a process keeps to one hive's store. A store file replaced or moved, or a child after fork(), gets
// a fresh connection, which checks the file again.
struct KeptConnection
{
    std::string file;
    FileIdentity identity;
    pid_t process = 0;
    std::shared_ptr<RegistryDatabase> db;

    bool standsFor(const std::string& path) const { return path == file && FileIdentity::of(path) == identity; }
};

std::mutex keptMutex;
// Made on first use, since the helper library connects while it is being loaded, before the initialisers of its
// other files have run (a table made by its own initialiser would wipe that connection out and leave it open). Closed
// when the program or library unloads.
KeptConnection& keptConnection(Hive hive)
{
    static KeptConnection connections[2];
    return connections[hive == Hive::CurrentUser ? 0 : 1];
}

// A connection inherited through fork() belongs to the parent: the child must neither use nor close it.
void keepInheritedOpen(std::shared_ptr<RegistryDatabase> inherited)
{
    static auto* const parentsConnections = new std::vector<std::shared_ptr<RegistryDatabase>>;
    parentsConnections->push_back(std::move(inherited));
}

} // namespace

// A statement of the connection's: taken from those kept for reuse or prepared, and given back reset, since
// preparing costs more than running most of them.
class RegistryDatabase::Statement
{
public:
    Statement(RegistryDatabase& database, const char* sql) : mDatabase(database), mSql(sql)
    {
        if (auto kept = database.mStatements.extract(mSql); !kept.empty()) {
            mStmt = kept.mapped();
        } else {
            mResult = sqlite3_prepare_v3(database.mDb, sql, -1, SQLITE_PREPARE_PERSISTENT, &mStmt, nullptr);
        }
    }
    ~Statement()
    {
        if (mStmt == nullptr) {
            return;
        }
        sqlite3_reset(mStmt);
        sqlite3_clear_bindings(mStmt);
        if (!mDatabase.mStatements.try_emplace(mSql, mStmt).second) {
            sqlite3_finalize(mStmt);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int64_t value)
    {
        if (mResult == SQLITE_OK) {
            mResult = sqlite3_bind_int64(mStmt, ++mBound, value);
        }
        return *this;
    }
    Statement& bindText(std::string_view text)
    {
        if (mResult == SQLITE_OK) {
            // A text, not NULL, for the empty name.
            mResult = sqlite3_bind_text64(mStmt, ++mBound, text.empty() ? "" : text.data(), text.size(),
                                          SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        return *this;
    }
    Statement& bindBlob(std::string_view data)
    {
        if (mResult == SQLITE_OK) {
            // A zero-length blob, not NULL, for empty data.
            mResult =
                sqlite3_bind_blob64(mStmt, ++mBound, data.empty() ? "" : data.data(), data.size(), SQLITE_TRANSIENT);
        }
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step()
    {
        if (mResult != SQLITE_OK && mResult != SQLITE_ROW) {
            return mResult;
        }
        mResult = sqlite3_step(mStmt);
        return mResult;
    }
    int64_t integer(int column) const { return sqlite3_column_int64(mStmt, column); }
    std::string blob(int column) const
    {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(mStmt, column));
        return data == nullptr ? std::string() : std::string(data, sqlite3_column_bytes(mStmt, column));
    }

private:
    RegistryDatabase& mDatabase;
    std::string_view mSql;
    sqlite3_stmt* mStmt = nullptr;
    int mResult = SQLITE_OK;
    int mBound = 0;
};

RegistryDatabase::~RegistryDatabase()
{
    for (const auto& [sql, statement] : mStatements) {
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(mDb);
}

void RegistryDatabase::leaveFilesAlone()
{
    const std::lock_guard lock(mMutex);
    sqlite3_db_config(mDb, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

int32_t RegistryDatabase::connect(Hive hive, bool createStore, std::shared_ptr<RegistryDatabase>& result)
{
    const std::string file = registryStoreFile(hive);
    const std::lock_guard lock(keptMutex);
    KeptConnection& kept = keptConnection(hive);
    if (kept.db && kept.process != ::getpid()) {
        keepInheritedOpen(std::move(kept.db));
        kept = {};
    }
    if (kept.db) {
        if (kept.standsFor(file)) {
            result = kept.db;
            return ERROR_SUCCESS;
        }
        kept.db->leaveFilesAlone();
        kept = {};
    }
    std::unique_ptr<RegistryDatabase> opened;
    if (const int32_t outcome = open(hive, createStore, opened); outcome != ERROR_SUCCESS) {
        return outcome;
    }
    result = std::move(opened);
    // A read-only store is not kept: the rights may change, and a refused caller leaves nothing open.
    if (const std::optional<FileIdentity> identity = FileIdentity::of(file); identity && !result->readOnly()) {
        kept = {file, *identity, ::getpid(), result};
    }
    return ERROR_SUCCESS;
}

int32_t RegistryDatabase::open(Hive hive, bool createStore, std::unique_ptr<RegistryDatabase>& result)
{
    const std::string file = registryStoreFile(hive);
    if (createStore || hive == Hive::CurrentUser) {
        if (const int32_t created = createStoreFile(hive, file); created != ERROR_SUCCESS) {
            return created;
        }
    } else if (::access(file.c_str(), F_OK) != 0) {
        return errno == ENOENT ? ERROR_FILE_NOT_FOUND : fromErrno(errno, ERROR_CANTOPEN);
    }
    const int32_t opened = openForWriting(hive, file, result);
    // A store that cannot be written here (a full disk, a read-only folder) is still read; saves are refused.
    if (opened != ERROR_CANTWRITE && opened != ERROR_CANTOPEN && opened != ERROR_ACCESS_DENIED) {
        return opened;
    }
    return openForReading(file, result) == ERROR_SUCCESS ? ERROR_SUCCESS : opened;
}

int32_t RegistryDatabase::openForWriting(Hive hive, const std::string& file, std::unique_ptr<RegistryDatabase>& result)
{
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE: the file was made with its mode, and a vanished file is an error. A link planted
    // in the store's place is refused rather than followed.
    const int opened = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    std::unique_ptr<RegistryDatabase> database(new RegistryDatabase(db));
    if (opened != SQLITE_OK) {
        return database->error(opened);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BusyTimeoutMs);
    // A connection kept for the whole run does without the preallocated small-allocation pool: the store's few
    // statements do not need it, and it would stay resident.
    sqlite3_db_config(db, SQLITE_DBCONFIG_LOOKASIDE, nullptr, 0, 0);
    // A returned write is on the disk: each commit is synced. The write-ahead log is folded back into the store
    // every 256 pages and cut back to 1 MiB whenever it starts over, so a long run neither leaves a large log behind
    // nor pays for one large checkpoint at a time. The store holds secrets: a text replaced or deleted is overwritten
    // with zeros, not left readable in the page's free space.
    for (const char* pragma : {"PRAGMA synchronous = FULL", "PRAGMA wal_autocheckpoint = 256",
                               "PRAGMA journal_size_limit = 1048576", "PRAGMA secure_delete = ON"}) {
        if (const int32_t set = database->exec(pragma); set != ERROR_SUCCESS) {
            return set;
        }
    }
    if (const int32_t prepared = database->prepareSchema(hive); prepared != ERROR_SUCCESS) {
        return prepared;
    }
    result = std::move(database);
    return ERROR_SUCCESS;
}

int32_t RegistryDatabase::openForReading(const std::string& file, std::unique_ptr<RegistryDatabase>& result)
{
    // Without a write-ahead log the file holds every commit and is read as it stands. With one, the log is read
    // into the connection's own memory under an exclusive lock, since the shared index beside the store cannot be
    // made.
    struct stat log
    {};
    const bool logHoldsCommits = ::stat((file + "-wal").c_str(), &log) == 0 && log.st_size > 0;
    sqlite3* db = nullptr;
    const int opened = logHoldsCommits
                           ? sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr)
                           : sqlite3_open_v2(immutableUri(file).c_str(), &db,
                                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
    std::unique_ptr<RegistryDatabase> database(new RegistryDatabase(db));
    database->mReadOnly = true;
    if (opened != SQLITE_OK) {
        return database->error(opened);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BusyTimeoutMs);
    // Its close writes nothing either.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    for (const char* pragma : {"PRAGMA locking_mode = EXCLUSIVE", "PRAGMA query_only = ON"}) {
        if (const int32_t set = database->exec(pragma); set != ERROR_SUCCESS) {
            return set;
        }
    }
    int64_t version = 0;
    if (const int32_t read = database->schemaVersion(version); read != ERROR_SUCCESS) {
        return read;
    }
    if (version != SchemaVersion) {
        return ERROR_BADDB;
    }
    result = std::move(database);
    return ERROR_SUCCESS;
}

int32_t RegistryDatabase::schemaVersion(int64_t& result)
{
    Statement query(*this, "PRAGMA user_version");
    const int stepped = query.step();
    result = stepped == SQLITE_ROW ? query.integer(0) : 0;
    return stepped == SQLITE_ROW ? ERROR_SUCCESS : error(stepped);
}

int32_t RegistryDatabase::prepareSchema(Hive hive)
{
    int64_t current = 0;
    if (const int32_t read = schemaVersion(current); read != ERROR_SUCCESS || current == SchemaVersion) {
        return read;
    }
    if (current > SchemaVersion) {
        return ERROR_BADDB;
    }
    // Two processes may reach this together: the second finds the schema made inside its own transaction.
    if (hive == Hive::CurrentUser) {
        if (const int32_t wal = switchToWal(); wal != ERROR_SUCCESS) {
            return wal;
        }
    }
    return write([&] {
        int64_t again = 0;
        if (const int32_t read = schemaVersion(again); read != ERROR_SUCCESS || again == SchemaVersion) {
            return read;
        }
        const int32_t made = error(sqlite3_exec(mDb, Schema, nullptr, nullptr, nullptr));
        if (made != ERROR_SUCCESS || hive != Hive::CurrentUser) {
            return made;
        }
        KeyId shellFolders = 0;
        bool created = false;
        return walkOrCreate(RootKey, xdg::ShellFoldersKey, shellFolders, created);
    });
}

bool RegistryDatabase::readOnly() const
{
    return mReadOnly || sqlite3_db_readonly(mDb, "main") == 1;
}

int32_t RegistryDatabase::switchToWal()
{
    // The switch needs the file to itself and SQLite does not wait for it: another process creating the store at
    // the same moment is waited for here.
    constexpr int PauseMs = 10;
    for (int waitedMs = 0;; waitedMs += PauseMs) {
        const int result = sqlite3_exec(mDb, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        if ((result & 0xFF) != SQLITE_BUSY || waitedMs >= BusyTimeoutMs) {
            return error(result);
        }
        ::usleep(PauseMs * 1000);
    }
}

int32_t RegistryDatabase::exec(const char* sql)
{
    return error(Statement(*this, sql).step());
}

int32_t RegistryDatabase::error(int code) const
{
    switch (code & 0xFF) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW:
        return ERROR_SUCCESS;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return ERROR_ACCESS_DENIED;
    case SQLITE_CANTOPEN:
        return fromErrno(sqlite3_system_errno(mDb), ERROR_CANTOPEN);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
        return ERROR_BADDB;
    case SQLITE_NOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ERROR_SHARING_VIOLATION;
    default:
        return ERROR_CANTWRITE;
    }
}

int32_t RegistryDatabase::keyExists(KeyId key)
{
    Statement query(*this, "SELECT 1 FROM registry_keys WHERE id = ?");
    const int stepped = query.bind(key).step();
    return stepped == SQLITE_ROW ? ERROR_SUCCESS : stepped == SQLITE_DONE ? ERROR_KEY_DELETED : error(stepped);
}

int32_t RegistryDatabase::findChild(KeyId parent, const std::string& name, std::optional<KeyId>& result)
{
    Statement query(*this, "SELECT id FROM registry_keys WHERE parent = ? AND name = ?");
    const int stepped = query.bind(parent).bindText(name).step();
    result = stepped == SQLITE_ROW ? std::optional<KeyId>(query.integer(0)) : std::nullopt;
    return error(stepped);
}

int32_t RegistryDatabase::findKey(KeyId from, const std::vector<std::string>& names, KeyId& result)
{
    const std::lock_guard lock(mMutex);
    if (const int32_t exists = keyExists(from); exists != ERROR_SUCCESS) {
        return exists;
    }
    KeyId current = from;
    for (const std::string& name : names) {
        std::optional<KeyId> child;
        if (const int32_t found = findChild(current, name, child); found != ERROR_SUCCESS) {
            return found;
        }
        if (!child) {
            return ERROR_FILE_NOT_FOUND;
        }
        current = *child;
    }
    result = current;
    return ERROR_SUCCESS;
}

int32_t RegistryDatabase::createKey(KeyId from, const std::vector<std::string>& names, KeyId& result, bool& created)
{
    const std::lock_guard lock(mMutex);
    created = false;
    return write([&] {
        const int32_t exists = keyExists(from);
        return exists != ERROR_SUCCESS ? exists : walkOrCreate(from, names, result, created);
    });
}

int32_t RegistryDatabase::walkOrCreate(KeyId from, const std::vector<std::string>& names, KeyId& result, bool& created)
{
    KeyId current = from;
    for (const std::string& name : names) {
        std::optional<KeyId> child;
        if (const int32_t found = findChild(current, name, child); found != ERROR_SUCCESS) {
            return found;
        }
        if (child) {
            current = *child;
            continue;
        }
        Statement insert(*this, "INSERT INTO registry_keys (parent, name) VALUES (?, ?)");
        if (const int stepped = insert.bind(current).bindText(name).step(); stepped != SQLITE_DONE) {
            return error(stepped);
        }
        current = sqlite3_last_insert_rowid(mDb);
        created = true;
    }
    result = current;
    return ERROR_SUCCESS;
}

int32_t RegistryDatabase::deleteKey(KeyId key)
{
    const std::lock_guard lock(mMutex);
    if (key == RootKey) {
        return ERROR_ACCESS_DENIED;
    }
    return write([&] {
        if (const int32_t exists = keyExists(key); exists != ERROR_SUCCESS) {
            return exists == ERROR_KEY_DELETED ? ERROR_FILE_NOT_FOUND : exists;
        }
        Statement children(*this, "SELECT 1 FROM registry_keys WHERE parent = ? LIMIT 1");
        if (const int stepped = children.bind(key).step(); stepped != SQLITE_DONE) {
            return stepped == SQLITE_ROW ? ERROR_ACCESS_DENIED : error(stepped);
        }
        for (const char* sql :
             {"DELETE FROM registry_values WHERE key = ?", "DELETE FROM registry_keys WHERE id = ?"}) {
            Statement remove(*this, sql);
            if (const int stepped = remove.bind(key).step(); stepped != SQLITE_DONE) {
                return error(stepped);
            }
        }
        return int32_t{ERROR_SUCCESS};
    });
}

int32_t RegistryDatabase::readValue(KeyId key, std::string_view name, std::optional<Value>& result)
{
    const std::lock_guard lock(mMutex);
    // One read transaction, so a key deleted meanwhile is noticed rather than read as an empty key.
    if (const int32_t begun = exec("BEGIN"); begun != ERROR_SUCCESS) {
        return begun;
    }
    int32_t outcome = keyExists(key);
    if (outcome == ERROR_SUCCESS) {
        Statement query(*this, "SELECT type, data FROM registry_values WHERE key = ? AND name = ?");
        const int stepped = query.bind(key).bindText(name).step();
        result = stepped == SQLITE_ROW
                     ? std::optional<Value>(Value{static_cast<uint32_t>(query.integer(0)), query.blob(1)})
                     : std::nullopt;
        outcome = error(stepped);
    }
    exec("COMMIT");
    return outcome;
}

int32_t RegistryDatabase::deleteValue(KeyId key, std::string_view name)
{
    const std::lock_guard lock(mMutex);
    const int32_t deleted = write([&] {
        if (const int32_t exists = keyExists(key); exists != ERROR_SUCCESS) {
            return exists;
        }
        Statement remove(*this, "DELETE FROM registry_values WHERE key = ? AND name = ?");
        if (const int stepped = remove.bind(key).bindText(name).step(); stepped != SQLITE_DONE) {
            return error(stepped);
        }
        return sqlite3_changes(mDb) == 0 ? int32_t{ERROR_FILE_NOT_FOUND} : int32_t{ERROR_SUCCESS};
    });
    // The deleted text is zeroed in the page, but the write-ahead log still holds the pages as they were before:
    // it is folded back into the store and emptied. Another process still reading an older state keeps it as it
    // is, and the next delete tries again.
    if (deleted == ERROR_SUCCESS) {
        exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    return deleted;
}

int32_t RegistryDatabase::storeValue(KeyId key, std::string_view name, const Value& value)
{
    if (const int32_t exists = keyExists(key); exists != ERROR_SUCCESS) {
        return exists;
    }
    // An existing value keeps the spelling of its name.
    Statement upsert(*this, "INSERT INTO registry_values (key, name, type, data) VALUES (?, ?, ?, ?) "
                            "ON CONFLICT (key, name) DO UPDATE SET type = excluded.type, data = excluded.data");
    return error(upsert.bind(key).bindText(name).bind(value.type).bindBlob(value.data).step());
}
