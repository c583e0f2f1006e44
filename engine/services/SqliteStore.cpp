#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

#include "engine/base/NumberText.h"
#include "engine/services/CachedStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "store.sqlite3";
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
    "WITHOUT ROWID";
// The one object of a store the game made, as SQLite records it.
constexpr std::string_view kStoredTable =
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO entries(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
// SQLite's companions of a database file, moved along with it.
constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};

std::string storePath(const std::string& dir) {
    return (fs::path(dir) / kFileName).string();
}

// What one step of the store (opening it, one flush) may cost, in SQLite's
// virtual machine instructions, counted by the progress handler. The game's
// own store needs a few thousand; a file that asks for more (an endless query
// hidden in it, a huge table) is stopped instead of hanging the game.
constexpr int kInstructionsPerTick = 10000;
constexpr long kTicksPerStep = 2000;

struct Budget {
    long ticks = 0;
    bool spent = false;
    void renew() {
        ticks = 0;
        spent = false;
    }
};

int chargeBudget(void* user) {
    auto* budget = static_cast<Budget*>(user);
    if (++budget->ticks > kTicksPerStep) budget->spent = true;
    return budget->spent ? 1 : 0;
}

struct Db {
    sqlite3* handle = nullptr;
    sqlite3_stmt* upsert = nullptr;
    // Owned here so that its address stays put while the handle moves.
    std::unique_ptr<Budget> budget = std::make_unique<Budget>();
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

std::string columnBytes(sqlite3_stmt* st, int column) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st, column));
    return bytes ? std::string(bytes, size_t(sqlite3_column_bytes(st, column))) : std::string();
}

// Only a whole number that fits is a value the game wrote; anything else reads
// as absent rather than as some narrowing of it.
std::optional<int> storedInt(sqlite3_stmt* st, int column) {
    if (sqlite3_column_type(st, column) != SQLITE_INTEGER) return std::nullopt;
    const sqlite3_int64 v = sqlite3_column_int64(st, column);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(v);
}

// Runs `sql`, handing `row` each row it gives; true when every row was read.
template <class RowFn>
bool forEachRow(sqlite3* db, const char* sql, RowFn row) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

constexpr const char* kAllEntries = "SELECT key, value FROM entries ORDER BY key";

bool readAll(sqlite3* db, std::map<std::string, int>& out) {
    return forEachRow(db, kAllEntries, [&](sqlite3_stmt* st) {
        if (auto value = storedInt(st, 1)) out[columnBytes(st, 0)] = *value;
    });
}

// The dump shows bytes as they are stored; only those that would break its
// lines or its quoting are escaped, so that a NUL in a key cannot cut it.
void appendEscaped(std::string& out, std::string_view bytes) {
    for (unsigned char c : bytes) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == 0x7f) {
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
}

// A value exactly as SQLite holds it: integers and reals as numbers (reals
// shortest-exact), text quoted, blobs as x'..'.
void appendDumpValue(std::string& out, sqlite3_stmt* st, int column) {
    switch (sqlite3_column_type(st, column)) {
        case SQLITE_INTEGER:
            out += std::to_string(sqlite3_column_int64(st, column));
            break;
        case SQLITE_FLOAT: {
            appendShortest(out, sqlite3_column_double(st, column));
            break;
        }
        case SQLITE_TEXT:
            out += '"';
            appendEscaped(out, columnBytes(st, column));
            out += '"';
            break;
        case SQLITE_BLOB: {
            out += "x'";
            for (unsigned char c : columnBytes(st, column)) {
                char buf[3];
                std::snprintf(buf, sizeof buf, "%02x", c);
                out += buf;
            }
            out += '\'';
            break;
        }
        default:
            out += "NULL";
    }
}

// A store is the game's only when its schema is exactly the game's one table
// (or empty, before the first run made it): a trigger, a view, an index or any
// other object could run code or change what a write does.
bool schemaIsOurs(sqlite3* db) {
    int rows = 0;
    bool ours = true;
    const bool read = forEachRow(
        db, "SELECT type, name, tbl_name, sql FROM sqlite_schema", [&](sqlite3_stmt* st) {
            auto textOf = [st](int column) {
                const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
                return bytes ? std::string(bytes, size_t(sqlite3_column_bytes(st, column)))
                             : std::string();
            };
            ++rows;
            ours = ours && textOf(0) == "table" && textOf(1) == "entries" &&
                   textOf(2) == "entries" && sqlite3_column_type(st, 3) == SQLITE_TEXT &&
                   textOf(3) == kStoredTable;
        });
    return read && ours && rows <= 1;
}

bool hasEntriesTable(sqlite3* db, bool& ok) {
    sqlite3_stmt* st = nullptr;
    ok = sqlite3_prepare_v2(db,
                            "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'entries'",
                            -1, &st, nullptr) == SQLITE_OK;
    const int rc = ok ? sqlite3_step(st) : SQLITE_ERROR;
    sqlite3_finalize(st);
    ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
    return rc == SQLITE_ROW;
}

bool dumpRows(sqlite3* db, std::string& text) {
    return forEachRow(db, kAllEntries, [&](sqlite3_stmt* st) {
        appendEscaped(text, columnBytes(st, 0));
        text += '\t';
        appendDumpValue(text, st, 1);
        text += '\n';
    });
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
        // The game's own store opens well within the budget: one that does
        // not is not a store the game made.
        if (db.budget->spent) code = SQLITE_CORRUPT;
        db.close();
        values.clear();
        return code;
    };
    if (rc != SQLITE_OK) return fail(rc);
    db.budget->renew();
    sqlite3_progress_handler(db.handle, kInstructionsPerTick, chargeBudget, db.budget.get());
    // Nothing in a file may call functions with side effects, nor may SQL
    // alter the file's structure behind SQLite's back.
    sqlite3_db_config(db.handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db.handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_busy_timeout(db.handle, 2000);
    // A rollback journal with full syncs: a commit is on disk when it returns,
    // and an interrupted one is rolled back at the next open.
    if (!exec(db.handle, "PRAGMA journal_mode=DELETE") ||
        !exec(db.handle, "PRAGMA synchronous=FULL"))
        return fail(SQLITE_CORRUPT);
    if (!quickCheckPasses(db.handle)) return fail(SQLITE_CORRUPT);
    if (!schemaIsOurs(db.handle)) return fail(SQLITE_CORRUPT);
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
    SqliteStore(Db db, std::map<std::string, int> values) : db_(std::move(db)) {
        load(std::move(values));
    }
    ~SqliteStore() override {
        // The last chance for what was not flushed; a failure has nobody left to tell.
        static_cast<void>(commitPending());
        db_.close();
    }
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

  protected:
    bool persist(const std::map<std::string, int>& values,
                 const std::set<std::string>& dirty) override {
        db_.budget->renew();
        // One transaction per flush: all of it lands, or none of it.
        if (!exec(db_.handle, "BEGIN IMMEDIATE")) return report("begin", currentError());
        for (const std::string& key : dirty) {
            auto it = values.find(key);
            if (it == values.end()) continue;
            sqlite3_bind_text(db_.upsert, 1, key.data(), int(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(db_.upsert, 2, it->second);
            const int rc = sqlite3_step(db_.upsert);
            // Taken before the reset and the rollback, which set messages of their own.
            const std::string why = rc == SQLITE_DONE ? std::string() : currentError();
            sqlite3_reset(db_.upsert);
            sqlite3_clear_bindings(db_.upsert);
            if (rc != SQLITE_DONE) {
                rollBack();
                return report("write", why);
            }
        }
        if (!exec(db_.handle, "COMMIT")) {
            const std::string why = currentError();
            rollBack();
            return report("commit", why);
        }
        return true;
    }

  private:
    std::string currentError() const {
        if (db_.budget->spent) return "it took too long and was stopped";
        return sqlite3_errmsg(db_.handle);
    }
    // A failed statement may have ended the transaction itself already.
    void rollBack() {
        db_.budget->renew();
        if (!sqlite3_get_autocommit(db_.handle)) exec(db_.handle, "ROLLBACK");
    }
    static bool report(const char* step, const std::string& why) {
        std::fprintf(stderr, "store: %s failed: %s\n", step, why.c_str());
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
        return makeUnkeptStore();
    }
    return std::make_unique<SqliteStore>(std::move(db), std::move(values));
}

int dumpStore(const std::string& writableDir, std::FILE* out) {
    const std::string path = storePath(writableDir);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return 0;
    sqlite3* db = nullptr;
    // Read-write without create, so that a journal left by a crash is rolled
    // back before reading.
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    std::string text;
    bool ok = rc == SQLITE_OK;
    // A store killed before its first write has no table yet; the game starts
    // afresh from it, so it is an empty store, not a damaged one.
    if (ok && hasEntriesTable(db, ok)) ok = dumpRows(db, text);
    if (!ok) {
        std::fprintf(stderr, "store: %s cannot be read: %s\n", path.c_str(),
                     db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        return 1;
    }
    sqlite3_close(db);
    std::fwrite(text.data(), 1, text.size(), out);
    return 0;
}

}  // namespace engine
