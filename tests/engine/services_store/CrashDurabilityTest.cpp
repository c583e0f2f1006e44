// A child process writes and flushes in a loop and reports every flush that
// has returned; the parent kills it with SIGKILL at a random moment. Whatever
// the moment, the file must pass SQLite's integrity check, nothing may be set
// aside as damaged, and the store must hold exactly the state after some
// flush no earlier than the last one reported.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "StoreTestSupport.h"
#include "engine/services/KeyValueStore.h"

namespace {

constexpr int kSlots = 8;
constexpr int kRuns = 60;

std::string slotKey(int slot) {
    return "slot[" + std::to_string(slot) + "]";
}

[[noreturn]] void writeUntilKilled(const std::string& dir, int reportFd) {
    auto store = engine::openSqliteStore(dir);
    for (int i = store->getInt("counter") + 1; i < 1'000'000; ++i) {
        store->setInt(slotKey(i % kSlots), i);
        store->setBool("odd", i % 2 == 1);
        store->setInt("counter", i);
        store->flush();
        if (write(reportFd, &i, sizeof i) != sizeof i) break;
    }
    _exit(0);
}

std::string integrityVerdict(const std::string& file) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return verdict;
}

TEST(SqliteStoreCrash, KilledWritersNeverCorruptOrLoseFlushedValues) {
    const auto dir = storetest::freshDir("db");
    std::mt19937 rng(1234);
    int lastReported = 0;
    for (int run = 0; run < kRuns; ++run) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            writeUntilKilled(dir.string(), fds[1]);
        }
        close(fds[1]);
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
        // Watch the reports without blocking, counting polls: the polls
        // between two reports measure one write-and-flush, and the kill comes
        // after a random share of that, so it lands anywhere inside a flush.
        long pollsSinceReport = 0;
        long pollsPerFlush = 0;
        int seen = 0;
        auto pollOnce = [&] {
            int value = 0;
            if (read(fds[0], &value, sizeof value) == sizeof value) {
                lastReported = value;
                ++seen;
                pollsPerFlush = pollsSinceReport;
                pollsSinceReport = 0;
            } else {
                ++pollsSinceReport;
            }
        };
        const int flushesBeforeKill = std::uniform_int_distribution<int>(0, 6)(rng);
        while (seen < flushesBeforeKill) pollOnce();
        const long extraPolls = std::uniform_int_distribution<long>(0, pollsPerFlush)(rng);
        for (long k = 0; k < extraPolls; ++k) pollOnce();
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Reports written just before the kill still count: their flush returned.
        for (int value; read(fds[0], &value, sizeof value) == sizeof value;) lastReported = value;
        close(fds[0]);

        ASSERT_EQ(integrityVerdict((dir / "store.sqlite3").string()), "ok") << "run " << run;
        ASSERT_FALSE(std::filesystem::exists(dir / "store.sqlite3.damaged-1")) << "run " << run;
        auto store = engine::openSqliteStore(dir.string());
        const int counter = store->getInt("counter");
        ASSERT_GE(counter, lastReported) << "run " << run;
        // Every flush wrote all three keys together, so they must agree.
        EXPECT_EQ(store->getBool("odd"), counter % 2 == 1) << "run " << run;
        for (int slot = 0; slot < kSlots; ++slot) {
            const int expected = counter < slot ? 0 : counter - ((counter - slot) % kSlots);
            EXPECT_EQ(store->getInt(slotKey(slot)), expected) << "run " << run << " slot " << slot;
        }
    }
    // The runs must have covered real work, not only kills before the first flush.
    EXPECT_GT(lastReported, kRuns);
}

}  // namespace
