// A store made by SQL of the input's own (tables, triggers, views, indexes on
// the game's table): opened by the game, written and flushed. A file the game
// keeps in place must hold exactly the game's one table afterwards, and the
// game's writes must end whatever the file asks of them.

#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "engine/services/KeyValueStore.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr const char* kOurTable =
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";

// The input's own SQL is stopped after a while, as any endless query would be.
int stopLongSql(void* ticks) {
    return ++*static_cast<int*>(ticks) > 200 ? 1 : 0;
}

void makeStore(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
        int ticks = 0;
        sqlite3_progress_handler(db, 1000, stopLongSql, &ticks);
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}

bool holdsOnlyOurTable(const std::string& path) {
    sqlite3* db = nullptr;
    bool only = false;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_schema", -1, &st, nullptr) ==
            SQLITE_OK) {
            int rows = 0;
            bool ours = true;
            while (sqlite3_step(st) == SQLITE_ROW) {
                ++rows;
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                ours = ours && text && std::string(text) == kOurTable;
            }
            only = ours && rows == 1;
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return only;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = fuzzsupport::scratchDir();
    fuzzsupport::clearScratch();
    const std::string path = dir + "/store.sqlite3";
    makeStore(path, std::string(fuzzsupport::asText(data, size)));
    {
        auto store = engine::openSqliteStore(dir);
        store->setInt("fuzz", store->getInt("fuzz") + 1);
        store->setBool("unlocked", true);
        store->flush();
    }
    std::error_code ec;
    const bool movedAside = std::filesystem::exists(dir + "/store.sqlite3.damaged-1", ec);
    if (!movedAside && std::filesystem::exists(path, ec) && !holdsOnlyOurTable(path)) {
        std::fprintf(stderr, "the game kept a store that is not exactly its own schema\n");
        std::abort();
    }
    return 0;
}
