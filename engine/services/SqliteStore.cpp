#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/services/CachedStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "store.sqlite3";
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
    "WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO entries(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
// SQLite's companions of a database file, moved along with it.
constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};

std::string storePath(const std::string& dir) {
    return (fs::path(dir) / kFileName).string();
}

struct Db {
    sqlite3* handle = nullptr;
    sqlite3_stmt* upsert = nullptr;
    void close() {
        sqlite3_finalize(upsert);
        sqlite3_close(handle);
        upsert = nullptr;
        handle = nullptr;
    }
};

// Codes that say nothing about the file itself; a store that meets them is
// kept in memory for this run, and the file is left alone for the next.
bool isPassingTrouble(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_INTERRUPT:
            return true;
        default:
            return false;
    }
}

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool quickCheckPasses(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    bool ok = false;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        ok = verdict && std::string_view(verdict) == "ok";
    }
    sqlite3_finalize(st);
    return ok;
}

bool readAll(sqlite3* db, std::map<std::string, int>& out) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM entries ORDER BY key", -1, &st, nullptr) !=
        SQLITE_OK)
        return false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (key)
            out[std::string(key, size_t(sqlite3_column_bytes(st, 0)))] = sqlite3_column_int(st, 1);
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

// Opens, checks and loads the store. Returns SQLITE_OK, or the code that
// stopped it, with `db` closed.
int openChecked(const std::string& path, Db& db, std::map<std::string, int>& values) {
    int rc =
        sqlite3_open_v2(path.c_str(), &db.handle,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [&](int fallback) {
        int code = db.handle ? sqlite3_extended_errcode(db.handle) : rc;
        if (code == SQLITE_OK) code = fallback;
        db.close();
        values.clear();
        return code;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_busy_timeout(db.handle, 2000);
    // A rollback journal with full syncs: a commit is on disk when it returns,
    // and an interrupted one is rolled back at the next open.
    if (!exec(db.handle, "PRAGMA journal_mode=DELETE") ||
        !exec(db.handle, "PRAGMA synchronous=FULL"))
        return fail(SQLITE_CORRUPT);
    if (!quickCheckPasses(db.handle)) return fail(SQLITE_CORRUPT);
    if (!exec(db.handle, kSchema)) return fail(SQLITE_CORRUPT);
    if (sqlite3_prepare_v2(db.handle, kUpsert, -1, &db.upsert, nullptr) != SQLITE_OK)
        return fail(SQLITE_CORRUPT);
    if (!readAll(db.handle, values)) return fail(SQLITE_CORRUPT);
    return SQLITE_OK;
}

// Renames the file (and its journal) to the first free "<name>.damaged-N".
bool moveAside(const std::string& path) {
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        const std::string aside = path + ".damaged-" + std::to_string(n);
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        fs::rename(path, aside, ec);
        if (ec) return false;
        for (const char* suffix : kCompanions) {
            if (fs::exists(fs::symlink_status(path + suffix, ec)))
                fs::rename(path + suffix, aside + suffix, ec);
        }
        std::fprintf(stderr, "store: %s was damaged and is kept as %s\n", path.c_str(),
                     aside.c_str());
        return true;
    }
    return false;
}

class SqliteStore final : public CachedStore {
  public:
    SqliteStore(Db db, std::map<std::string, int> values) : db_(db) { load(std::move(values)); }
    ~SqliteStore() override {
        commitPending();
        db_.close();
    }
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

  protected:
    bool persist(const std::map<std::string, int>& values,
                 const std::set<std::string>& dirty) override {
        // One transaction per flush: all of it lands, or none of it.
        if (!exec(db_.handle, "BEGIN IMMEDIATE")) return report("begin");
        for (const std::string& key : dirty) {
            auto it = values.find(key);
            if (it == values.end()) continue;
            sqlite3_bind_text(db_.upsert, 1, key.data(), int(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(db_.upsert, 2, it->second);
            const int rc = sqlite3_step(db_.upsert);
            sqlite3_reset(db_.upsert);
            sqlite3_clear_bindings(db_.upsert);
            if (rc != SQLITE_DONE) {
                exec(db_.handle, "ROLLBACK");
                return report("write");
            }
        }
        if (!exec(db_.handle, "COMMIT")) {
            exec(db_.handle, "ROLLBACK");
            return report("commit");
        }
        return true;
    }

  private:
    bool report(const char* step) {
        std::fprintf(stderr, "store: %s failed: %s\n", step, sqlite3_errmsg(db_.handle));
        return false;
    }
    Db db_;
};

}  // namespace

std::unique_ptr<KeyValueStore> openSqliteStore(const std::string& writableDir) {
    std::error_code ec;
    fs::create_directories(writableDir, ec);
    const std::string path = storePath(writableDir);
    Db db;
    std::map<std::string, int> values;
    int rc = openChecked(path, db, values);
    if (rc != SQLITE_OK && !isPassingTrouble(rc) && moveAside(path))
        rc = openChecked(path, db, values);
    if (rc != SQLITE_OK) {
        std::fprintf(stderr, "store: %s cannot be used (%s); keeping values in memory\n",
                     path.c_str(), sqlite3_errstr(rc));
        return makeMemoryStore();
    }
    return std::make_unique<SqliteStore>(db, std::move(values));
}

int dumpStore(const std::string& writableDir, std::FILE* out) {
    const std::string path = storePath(writableDir);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return 0;
    sqlite3* db = nullptr;
    // Read-write without create, so that a journal left by a crash is rolled
    // back before reading.
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    std::map<std::string, int> values;
    const bool ok = rc == SQLITE_OK && readAll(db, values);
    if (!ok) {
        std::fprintf(stderr, "store: %s cannot be read: %s\n", path.c_str(),
                     db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        return 1;
    }
    sqlite3_close(db);
    for (const auto& [key, value] : values) std::fprintf(out, "%s\t%d\n", key.c_str(), value);
    return 0;
}

}  // namespace engine
