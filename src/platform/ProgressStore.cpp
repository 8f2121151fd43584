#include "platform/ProgressStore.h"

// The store is one SQLite table, key -> (type, value), mirrored in an unordered_map that serves every
// read. Each write updates the map, then goes straight to disk (WAL, synchronous=FULL), so a value is
// safe from a crash or kill the moment the call returns.
//
// Opening takes the store's lock file first, so one game at a time owns the file and its cache.
// It then checks the file before changing anything in it (header, quick_check, our application id,
// version and table layout); a file that fails is renamed aside, never written or deleted. A file
// that cannot be read for any other reason (full disk, permissions, no file handles) is an error
// that stops the game: it is the player's progress, not damage.

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "platform/Log.h"

namespace vel {

namespace {

namespace fs = std::filesystem;

// Index of each alternative is the type code stored on disk.
using Value = std::variant<int, float, std::string>;
enum class ValueType : int { Int = 0, Float = 1, String = 2 };

// "VELM": tells our stores apart from any other SQLite file that ends up at the path.
constexpr int kApplicationId = 0x56454C4D;
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 2000;

// The sidecar files SQLite may keep next to the store; they travel with a damaged file so that a
// stale log is never replayed into the fresh store.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

// Raised while opening when the file's contents cannot be trusted; the caller moves the file aside.
struct DamagedFile {
    std::string reason;
};

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
// Finalised on every path, so a throw never leaves the connection unable to close.
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

bool sameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    // Bit comparison, so that -0.0f replaces 0.0f and NaN equals itself.
    if (auto fa = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

bool renameNoReplace(const std::string& from, const std::string& to, int& err) {
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) {
        err = errno;
        return false;
    }
#endif
    // File systems without RENAME_NOREPLACE: a hard link fails on an existing name just the same.
    if (link(from.c_str(), to.c_str()) == 0) {
        unlink(from.c_str());
        return true;
    }
    if (errno == EEXIST) {
        err = EEXIST;
        return false;
    }
    std::error_code ec;
    if (fs::exists(to, ec)) {
        err = EEXIST;
        return false;
    }
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    err = errno;
    return false;
}

std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool freeName(const std::string& name) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(name, ec))) return false;
    for (const char* sidecar : kSidecars)
        if (fs::exists(fs::symlink_status(name + sidecar, ec))) return false;
    return true;
}

}  // namespace

struct ProgressStore::Impl {
    std::string path;
    std::string recoveredCopy;
    sqlite3* db = nullptr;
    int lockFd = -1;
    Statement upsert;
    Statement remove;
    std::unordered_map<std::string, Value> cache;
    // Keys whose last write did not reach the disk; retried with the next write and at close.
    std::unordered_set<std::string> unsaved;
    // Inside writeTogether: how deep, and the keys waiting for the group's one transaction.
    int groupDepth = 0;
    std::unordered_set<std::string> grouped;

    ~Impl() {
        if (db && !unsaved.empty() && !commit({}))
            Log::error("The progress store " + path + " closed with " + std::to_string(unsaved.size()) +
                       " unsaved value(s); they are lost");
        close();
        if (lockFd >= 0) ::close(lockFd);  // the lock file stays: removing it would race a new owner
    }

    template <class T>
    const T* find(const std::string& key) const {
        auto it = cache.find(key);
        return it == cache.end() ? nullptr : std::get_if<T>(&it->second);
    }

    void close() {
        upsert.reset();
        remove.reset();
        sqlite3_close(db);
        db = nullptr;
        cache.clear();
    }

    std::string sqliteError() const {
        if (!db) return "out of memory";
        std::string text = sqlite3_errmsg(db);
        // The operating system's reason ("No space left on device") says more than SQLite's.
        if (int err = sqlite3_system_errno(db)) text += ": " + std::string(std::strerror(err));
        return text;
    }

    // Sorts an SQLite failure into "the file is bad" (move it aside) or "we cannot use it now"
    // (throw and touch nothing). Only the file's contents make it damaged.
    [[noreturn]] void fail(int rc, const std::string& what) const {
        std::string message = what + ": " + sqliteError();
        switch (rc & 0xff) {
            case SQLITE_NOTADB:
            case SQLITE_CORRUPT:
                throw DamagedFile{message};
            case SQLITE_BUSY:
            case SQLITE_LOCKED:
                throw std::runtime_error("The progress store " + path + " is in use by another process (" +
                                         message + ")");
            default:
                throw std::runtime_error("Cannot open the progress store " + path + " (" + message + ")");
        }
    }

    // Holds the store's lock file for as long as the store is open; a second game is refused.
    void takeLock() {
        const std::string lockPath = path + ".lock";
        lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (lockFd < 0)
            throw std::runtime_error("Cannot open the lock file " + lockPath + " of the progress store " +
                                     path + ": " + std::strerror(errno));
        if (flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
            int err = errno;
            ::close(lockFd);
            lockFd = -1;
            if (err == EWOULDBLOCK)
                throw std::runtime_error(
                    "The progress store " + path +
                    " is in use by another game on the same data folder; close it first");
            throw std::runtime_error("Cannot lock the progress store " + path + ": " + std::strerror(err));
        }
    }

    void exec(const char* sql) {
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) fail(rc, sql);
    }

    Statement prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        if (rc != SQLITE_OK) fail(rc, sql);
        return Statement(statement);
    }

    // Runs a one-column query; calls `row` with the text of each row.
    template <class F>
    void query(const char* sql, F&& row) {
        Statement statement = prepare(sql);
        int rc;
        while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
            row(std::string(text ? text : ""));
        }
        if (rc != SQLITE_DONE) fail(rc, sql);
    }

    int queryInt(const char* sql) {
        int value = 0;
        query(sql, [&](const std::string& text) { value = std::atoi(text.c_str()); });
        return value;
    }

    void checkFolder() {
        fs::path folder = fs::path(path).parent_path();
        if (folder.empty()) folder = ".";
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec)
            throw std::runtime_error("Cannot create the folder " + folder.string() +
                                     " for the progress store " + path + ": " + ec.message());
        if (access(folder.c_str(), W_OK | X_OK) != 0)
            throw std::runtime_error("Cannot write the folder " + folder.string() +
                                     " of the progress store " + path + ": " + std::strerror(errno));
        auto status = fs::status(path, ec);
        if (fs::exists(status) && !fs::is_regular_file(status))
            throw std::runtime_error("The progress store " + path + " is not a file");
    }

    // Opens the file and fills the cache; throws DamagedFile when its contents cannot be trusted.
    void open() {
        std::error_code ec;
        bool existed = fs::exists(path, ec);
        int rc = sqlite3_open_v2(path.c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            if (existed) fail(rc, "cannot read it");
            throw std::runtime_error("Cannot create the progress store " + path + ": " + sqliteError());
        }
        if (sqlite3_db_readonly(db, "main") == 1)
            throw std::runtime_error("The progress store " + path + " is read-only");
        sqlite3_busy_timeout(db, kBusyTimeoutMs);

        // Everything up to the schema check only reads, so a foreign or broken file stays as it was.
        query("PRAGMA quick_check", [&](const std::string& result) {
            if (result != "ok") throw DamagedFile{"integrity check failed: " + result};
        });
        int tables = queryInt("SELECT count(*) FROM sqlite_master");
        if (tables == 0) {
            exec("PRAGMA journal_mode=WAL");
            // The lock file already keeps other games out; counting again inside the write
            // transaction also keeps out any other program that opened the file meanwhile.
            exec("BEGIN IMMEDIATE");
            if (queryInt("SELECT count(*) FROM sqlite_master") == 0) {
                exec(("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str());
                exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
                exec(
                    "CREATE TABLE progress (key BLOB PRIMARY KEY NOT NULL,"
                    " type INTEGER NOT NULL CHECK (type IN (0, 1, 2)), value) WITHOUT ROWID");
            }
            exec("COMMIT");
        }
        // A fresh store just made and a store found are checked alike.
        int applicationId = queryInt("PRAGMA application_id");
        if (applicationId != kApplicationId)
            throw DamagedFile{"not a progress store (application id " + std::to_string(applicationId) + ")"};
        int version = queryInt("PRAGMA user_version");
        if (version != kSchemaVersion) throw DamagedFile{"unknown store version " + std::to_string(version)};
        std::string columns;
        query("SELECT name FROM pragma_table_info('progress')",
              [&](const std::string& name) { columns += name + ","; });
        if (columns != "key,type,value,")
            throw DamagedFile{"unexpected table layout (" + (columns.empty() ? "no table" : columns) + ")"};
        exec("PRAGMA journal_mode=WAL");
        // FULL: a commit returns only after the log is on disk.
        exec("PRAGMA synchronous=FULL");
        load();
        upsert = prepare(
            "INSERT INTO progress (key, type, value) VALUES (?1, ?2, ?3)"
            " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value");
        remove = prepare("DELETE FROM progress WHERE key = ?1");
    }

    void load() {
        const char* sql = "SELECT key, type, value FROM progress";
        Statement owner = prepare(sql);
        sqlite3_stmt* statement = owner.get();
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            auto keyData = static_cast<const char*>(sqlite3_column_blob(statement, 0));
            std::string key(keyData ? keyData : "", sqlite3_column_bytes(statement, 0));
            const int stored = sqlite3_column_type(statement, 2);
            auto absent = [&](const std::string& why) {
                Log::error("The progress store " + path + " holds \"" + key + "\" " + why +
                           "; it reads as absent");
            };
            switch (static_cast<ValueType>(sqlite3_column_int(statement, 1))) {
                case ValueType::Int: {
                    if (stored != SQLITE_INTEGER) {
                        absent("as a whole number, but its value is not one");
                        break;
                    }
                    const sqlite3_int64 value = sqlite3_column_int64(statement, 2);
                    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
                        absent("as a whole number, but " + std::to_string(value) + " is out of range");
                        break;
                    }
                    cache[key] = static_cast<int>(value);
                    break;
                }
                case ValueType::Float: {
                    // SQLite keeps NaN as NULL.
                    if (stored == SQLITE_NULL) {
                        cache[key] = std::numeric_limits<float>::quiet_NaN();
                        break;
                    }
                    if (stored != SQLITE_FLOAT && stored != SQLITE_INTEGER) {
                        absent("as a number, but its value is not one");
                        break;
                    }
                    const double value = sqlite3_column_double(statement, 2);
                    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
                        absent("as a number, but " + std::to_string(value) + " is out of range");
                        break;
                    }
                    cache[key] = static_cast<float>(value);
                    break;
                }
                case ValueType::String: {
                    if (stored != SQLITE_BLOB && stored != SQLITE_TEXT) {
                        absent("as text, but its value is not text");
                        break;
                    }
                    auto data = static_cast<const char*>(sqlite3_column_blob(statement, 2));
                    cache[key] = std::string(data ? data : "", sqlite3_column_bytes(statement, 2));
                    break;
                }
                default:
                    absent("with an unknown type");
            }
        }
        if (rc != SQLITE_DONE) fail(rc, sql);
    }

    // Renames the damaged file (and its sidecars) to the first free dated name beside it.
    std::string moveAside() {
        std::string base = path + ".damaged-" + timeStamp();
        for (int n = 1;; ++n) {
            std::string copy = n == 1 ? base : base + "-" + std::to_string(n);
            if (!freeName(copy)) continue;
            int err = 0;
            if (!renameNoReplace(path, copy, err)) {
                if (err == EEXIST) continue;
                throw std::runtime_error("The progress store " + path +
                                         " is damaged and cannot be moved aside to " + copy + ": " +
                                         std::strerror(err));
            }
            for (const char* sidecar : kSidecars) {
                std::error_code ec;
                if (!fs::exists(fs::symlink_status(path + sidecar, ec))) continue;
                if (!renameNoReplace(path + sidecar, copy + sidecar, err))
                    throw std::runtime_error("The progress store " + path + " is damaged and its file " +
                                             path + sidecar +
                                             " cannot be moved aside: " + std::strerror(err));
            }
            return copy;
        }
    }

    void openOrRecover() {
        checkFolder();
        takeLock();
        std::string reason;
        try {
            open();
            return;
        } catch (const DamagedFile& damaged) {
            reason = damaged.reason;
        } catch (...) {
            close();
            throw;
        }
        close();
        recoveredCopy = moveAside();
        Log::error("The progress store " + path + " is damaged or unreadable (" + reason + "); kept it as " +
                   recoveredCopy + " and started a fresh store");
        try {
            open();
        } catch (const DamagedFile& damaged) {
            close();
            throw std::runtime_error("Cannot start a fresh progress store at " + path + ": " +
                                     damaged.reason);
        } catch (...) {
            close();
            throw;
        }
    }

    // Writes the cached state of `key` (its value, or its absence) to disk.
    bool writeKey(const std::string& key) {
        auto it = cache.find(key);
        sqlite3_stmt* statement = (it == cache.end() ? remove : upsert).get();
        sqlite3_bind_blob(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (it != cache.end()) {
            const Value& value = it->second;
            sqlite3_bind_int(statement, 2, static_cast<int>(value.index()));
            if (auto i = std::get_if<int>(&value))
                sqlite3_bind_int(statement, 3, *i);
            else if (auto f = std::get_if<float>(&value))
                sqlite3_bind_double(statement, 3, *f);
            else {
                const auto& s = std::get<std::string>(value);
                sqlite3_bind_blob(statement, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
        }
        int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (rc == SQLITE_DONE) return true;
        return false;
    }

    // Puts `keys` and every unsaved key on disk, all in one transaction or, on failure, none:
    // then they all stay unsaved and are retried together.
    bool commit(const std::vector<std::string>& keys) {
        if (!db) return true;
        std::vector<std::string> batch(unsaved.begin(), unsaved.end());
        for (const std::string& key : keys)
            if (!unsaved.count(key)) batch.push_back(key);
        if (batch.empty()) return true;
        const bool hadBacklog = !unsaved.empty();
        bool ok;
        if (batch.size() == 1) {
            ok = writeKey(batch.front());  // one statement is its own transaction
        } else {
            ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
            for (size_t i = 0; ok && i < batch.size(); ++i) ok = writeKey(batch[i]);
            ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
            if (!ok && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        if (ok) {
            unsaved.clear();
            if (hadBacklog) Log::info("The progress store " + path + " is saving again");
            return true;
        }
        // One line per run of failures, not one per write.
        if (!hadBacklog)
            Log::error("Cannot save to the progress store " + path + ": " + sqliteError() +
                       "; values stay in memory and are retried on the next write");
        unsaved.insert(batch.begin(), batch.end());
        return false;
    }

    void persist(const std::string& key) {
        if (groupDepth > 0)
            grouped.insert(key);
        else
            commit({key});
    }

    void set(const std::string& key, Value value) {
        auto it = cache.find(key);
        if (it == cache.end()) {
            cache.emplace(key, std::move(value));
        } else {
            // Rewriting the same value costs a disk sync for nothing (kill counters reset to 0 often).
            if (sameValue(it->second, value) && !unsaved.count(key)) return;
            it->second = std::move(value);
        }
        persist(key);
    }
};

ProgressStore::ProgressStore(const std::string& path) : impl_(std::make_unique<Impl>()) {
    impl_->path = path;
    impl_->openOrRecover();
}

ProgressStore::ProgressStore() : impl_(std::make_unique<Impl>()) {}

ProgressStore::~ProgressStore() = default;

int ProgressStore::getInt(const std::string& key) const {
    const int* value = impl_->find<int>(key);
    return value ? *value : 0;
}

float ProgressStore::getFloat(const std::string& key) const {
    const float* value = impl_->find<float>(key);
    return value ? *value : 0.0f;
}

std::string ProgressStore::getString(const std::string& key) const {
    const std::string* value = impl_->find<std::string>(key);
    return value ? *value : std::string();
}

void ProgressStore::setInt(const std::string& key, int value) {
    impl_->set(key, value);
}
void ProgressStore::setFloat(const std::string& key, float value) {
    impl_->set(key, value);
}
void ProgressStore::setString(const std::string& key, const std::string& value) {
    impl_->set(key, value);
}

bool ProgressStore::hasKey(const std::string& key) const {
    return impl_->cache.count(key) != 0;
}

void ProgressStore::deleteKey(const std::string& key) {
    // Always goes to disk: a row the cache skipped at load (unknown type) must go too.
    impl_->cache.erase(key);
    impl_->persist(key);
}

void ProgressStore::writeTogether(const std::function<void()>& writes) {
    Impl& s = *impl_;
    ++s.groupDepth;
    try {
        writes();
    } catch (...) {
        // What was set before the throw is in the cache, so it goes to disk too, still together.
        if (--s.groupDepth == 0) s.commit(std::vector<std::string>(s.grouped.begin(), s.grouped.end()));
        if (s.groupDepth == 0) s.grouped.clear();
        throw;
    }
    if (--s.groupDepth > 0) return;
    std::vector<std::string> keys(s.grouped.begin(), s.grouped.end());
    s.grouped.clear();
    s.commit(keys);
}

const std::string& ProgressStore::path() const {
    return impl_->path;
}
const std::string& ProgressStore::recoveredCopy() const {
    return impl_->recoveredCopy;
}

std::string ProgressStore::defaultPath() {
    // Relative XDG paths are invalid and ignored, as the XDG base directory rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / "velmora" / "progress.db").string();
    const char* home = std::getenv("HOME");
    std::string homeFolder = home && home[0] ? home : "";
    if (homeFolder.empty()) {
        if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) homeFolder = user->pw_dir;
    }
    if (homeFolder.empty())
        throw std::runtime_error(
            "Cannot place the progress store: neither XDG_DATA_HOME nor a home folder is set");
    return (fs::path(homeFolder) / ".local" / "share" / "velmora" / "progress.db").string();
}

}  // namespace vel
