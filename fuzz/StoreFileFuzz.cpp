// A damaged store file: dumped, opened by the game (which may move it aside),
// written and flushed. A file the game opens in place must dump too.

#include <cstdio>

#include "engine/services/KeyValueStore.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = fuzzsupport::scratchDir();
    fuzzsupport::clearScratch();
    if (!fuzzsupport::writeWhole(dir + "/store.sqlite3", data, size)) std::abort();
    static std::FILE* devNull = std::fopen("/dev/null", "w");
    const int dumped = engine::dumpStore(dir, devNull);
    {
        auto store = engine::openSqliteStore(dir);
        for (const auto& entry : store->entries()) (void)store->getInt(entry.first);
        store->setInt("fuzz", store->getInt("fuzz") + 1);
        store->setBool("unlocked", true);
        store->flush();
    }
    std::error_code ec;
    const bool movedAside = std::filesystem::exists(dir + "/store.sqlite3.damaged-1", ec);
    if (dumped != 0 && !movedAside) {
        std::fprintf(stderr, "dump-store failed on a store the game opens in place\n");
        std::abort();
    }
    return 0;
}
