/*
 * Tests the key-value store from its cached front down to the SQLite file. One suite runs the same
 * checks on the memory and SQLite stores, and a stub shows what the cache does when a write fails.
 * The rest goes around the store: it plants rows, damage or triggers through a separate SQLite
 * connection or raw bytes, then opens or flushes the store and looks at its values, its dump, its
 * log events and the files left in the folder. Closing a store before reopening it matters in
 * these tests, as unflushed values are written at that point.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>

#include "StoreTestSupport.h"
#include "engine/services/CachedStore.h"
#include "engine/services/KeyValueStore.h"

namespace {

using engine::KeyValueStore;
using storetest::freshDir;

struct StoreKind {
    const char* name;
    // Takes the folder to keep the data in; the memory store ignores it.
    std::function<std::unique_ptr<KeyValueStore>(const std::string& dir)> open;
};
// GoogleTest finds this by argument lookup and prints the name in failure messages, where it would
// otherwise have no readable form for the struct.
void PrintTo(const StoreKind& c, std::ostream* os) {
    *os << c.name;
}

class EveryStore : public testing::TestWithParam<StoreKind> {
  protected:
    std::unique_ptr<KeyValueStore> open() { return GetParam().open(dir_.string()); }
    // freshDir names the folder after the running test, so it may be called only while a test is
    // current, which holds while a fixture is being constructed.
    std::filesystem::path dir_ = freshDir(GetParam().name);
};

TEST_P(EveryStore, MissingKeysReadAsFalseAndZero) {
    auto store = open();
    EXPECT_FALSE(store->getBool("isRunMoreThanOnce"));
    EXPECT_EQ(store->getInt("spVideoBtnadd[1][3]"), 0);
    // Asking for a missing key must not create an entry for it.
    EXPECT_TRUE(store->entries().empty());
}

TEST_P(EveryStore, WritesAreVisibleAtOnceAndSortedInEntries) {
    auto store = open();
    store->setInt("spVideoBtnadd[2][1]", 2);
    store->setBool("isopenMakeupView", true);
    store->setInt("eyeballvideoadd[3]", -7);
    EXPECT_EQ(store->getInt("spVideoBtnadd[2][1]"), 2);
    EXPECT_TRUE(store->getBool("isopenMakeupView"));
    // Booleans are kept as the integers 1 and 0, so a key set with setBool can be read with
    // getInt, and entries() shows false as "0" rather than leaving the key out.
    EXPECT_EQ(store->getInt("isopenMakeupView"), 1);
    EXPECT_EQ(store->getInt("eyeballvideoadd[3]"), -7);
    store->setBool("isopenMakeupView", false);
    EXPECT_FALSE(store->getBool("isopenMakeupView"));

    using Entry = std::pair<std::string, std::string>;
    EXPECT_THAT(store->entries(), testing::ElementsAre(Entry{"eyeballvideoadd[3]", "-7"},
                                                       Entry{"isopenMakeupView", "0"},
                                                       Entry{"spVideoBtnadd[2][1]", "2"}));
}

TEST_P(EveryStore, WritesAndFlushesAreLogged) {
    // The sink exists before the store is opened, and the exact match on three lines therefore
    // also shows that opening logs nothing.
    storetest::RecordingSink sink;
    auto store = open();
    store->setBool("isRunMoreThanOnce", true);
    store->setInt("spVideoBtnadd[1][1]", 2);
    store->flush();
    EXPECT_THAT(sink.lines,
                testing::ElementsAre(
                    R"({"t":0.0000,"ev":"store","op":"set","key":"isRunMoreThanOnce","value":1})",
                    R"({"t":0.0000,"ev":"store","op":"set","key":"spVideoBtnadd[1][1]","value":2})",
                    R"({"t":0.0000,"ev":"store","op":"flush"})"));
}

TEST(CachedStore, AFlushThatDidNotReachTheDiskIsLoggedAsFailedAndTriedAgain) {
    struct FlakyStore : engine::CachedStore {
        bool diskWorks = false;
        std::set<std::string> written;
        // Stands in for the disk: flush() hands over the changed keys, and the returned bool
        // decides between a `flush` and a `flush_failed` event. Recording the keys shows which
        // ones were offered on the attempt that worked.
        bool persist(const std::map<std::string, int>&,
                     const std::set<std::string>& dirty) override {
            if (!diskWorks) return false;
            written.insert(dirty.begin(), dirty.end());
            return true;
        }
    };
    storetest::RecordingSink sink;
    FlakyStore store;
    store.setInt("isopenMakeupView", 1);
    store.flush();
    EXPECT_EQ(sink.lines.back(), R"({"t":0.0000,"ev":"store","op":"flush_failed"})");
    EXPECT_FALSE(store.keepsProgress());
    store.diskWorks = true;
    // Nothing is set between the two flushes, so the key can reach `written` only if the failed
    // flush left it marked as changed.
    store.flush();
    EXPECT_EQ(sink.lines.back(), R"({"t":0.0000,"ev":"store","op":"flush"})");
    EXPECT_TRUE(store.keepsProgress());
    EXPECT_EQ(store.written, std::set<std::string>{"isopenMakeupView"});
}

INSTANTIATE_TEST_SUITE_P(Stores, EveryStore,
                         testing::Values(StoreKind{"memory",
                                                   [](const std::string&) {
                                                       return engine::makeMemoryStore();
                                                   }},
                                         StoreKind{"sqlite", engine::openSqliteStore}),
                         [](const auto& param) { return std::string(param.param.name); });

// Returns what the store's dump prints. The file position must go back to the start before
// reading, and fgetc's result stays an int so that a 0xFF byte is not taken for EOF.
std::string dump(const std::filesystem::path& dir) {
    std::FILE* out = std::tmpfile();
    EXPECT_EQ(engine::dumpStore(dir.string(), out), 0);
    std::string text;
    std::rewind(out);
    for (int c; (c = std::fgetc(out)) != EOF;) text += char(c);
    std::fclose(out);
    return text;
}

// The inner scope closes the first store, so the second one can know the values only from disk.
// Flushing 1 and then 2 under one key must leave a single row: the dump has one line for it,
// ending in 2. The dump also has to work while the second store is still open.
TEST(SqliteStore, FlushedValuesSurviveARestart) {
    auto dir = freshDir("db");
    {
        auto store = engine::openSqliteStore(dir.string());
        store->setBool("isRunMoreThanOnce", true);
        store->setInt("spVideoBtnadd[7][8]", 1);
        store->flush();
        store->setInt("spVideoBtnadd[7][8]", 2);
        store->flush();
    }
    auto store = engine::openSqliteStore(dir.string());
    EXPECT_TRUE(store->getBool("isRunMoreThanOnce"));
    EXPECT_EQ(store->getInt("spVideoBtnadd[7][8]"), 2);
    EXPECT_EQ(dump(dir), "isRunMoreThanOnce\t1\nspVideoBtnadd[7][8]\t2\n");
}

TEST(SqliteStore, WritesLeftUnflushedAreKeptWhenTheStoreCloses) {
    auto dir = freshDir("db");
    // The store is a temporary destroyed at the end of this statement, so with no flush() call the
    // write happens on closing.
    engine::openSqliteStore(dir.string())->setInt("isopenDressupView", 1);
    EXPECT_EQ(engine::openSqliteStore(dir.string())->getInt("isopenDressupView"), 1);
}

TEST(SqliteStore, DumpOfAStoreKilledBeforeItsTableExistedPrintsAnEmptyStore) {
    auto dir = freshDir("db");
    // Opening the stream and dropping it leaves a file of zero bytes, which SQLite takes for an
    // empty database.
    std::ofstream(dir / "store.sqlite3", std::ios::binary);
    EXPECT_EQ(dump(dir), "");
    // The dump looks and leaves the file as it found it.
    EXPECT_EQ(std::filesystem::file_size(dir / "store.sqlite3"), 0u);
}

TEST(SqliteStore, DumpOfAMissingStorePrintsNothingAndCreatesNothing) {
    auto dir = freshDir("db") / "never-made";
    EXPECT_EQ(dump(dir), "");
    EXPECT_FALSE(std::filesystem::exists(dir));
}

// Rows put into a real store file behind the game's back, as another program
// or a damaged disk could leave them: each SQL value literal as written.
void insertRaw(const std::filesystem::path& dir,
               const std::vector<std::pair<std::string, std::string>>& rows) {
    // Makes the file and its table, then closes at once, so the rows go in while no store is open.
    engine::openSqliteStore(dir.string());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "store.sqlite3").string().c_str(), &db), SQLITE_OK);
    for (const auto& [key, literal] : rows) {
        sqlite3_stmt* st = nullptr;
        // The literal becomes part of the SQL text so that SQLite gives it its own type, be it
        // real, text or blob. The key is bound instead, with its length, because it may hold a NUL
        // byte.
        const std::string sql = "INSERT INTO entries(key, value) VALUES(?1, " + literal + ")";
        ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
        sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE) << sql;
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}

// The rejected values are ones a loose conversion would turn into a plausible number. 4294967297
// is 2^32 + 1 and would be 1 when cut to 32 bits, 2.9 would become 2, and '1abc' would become 1;
// reading 0 shows that the type and range are checked first. The two int limits must still be
// accepted, and so must 3.0, which is whole. The key with a NUL is built with its length of 7, or
// it would end after "nul".
TEST(SqliteStore, AValueThatIsNotAnIntegerInRangeReadsAsAbsentAndIsDumpedExactly) {
    struct Case {
        std::string key;
        const char* literal;
        int reads;
    };
    const Case cases[] = {
        {"past32bits", "4294967297", 0},
        {"huge", "1e300", 0},
        {"fraction", "2.9", 0},
        {"text", "'1abc'", 0},
        {"blob", "x'01'", 0},
        {"lowest", "-2147483648", std::numeric_limits<int>::min()},
        {"highest", "2147483647", std::numeric_limits<int>::max()},
        {"whole real", "3.0", 3},
        {std::string("nul\0cut", 7), "1", 1},
    };
    auto dir = freshDir("db");
    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto& c : cases) rows.emplace_back(c.key, c.literal);
    insertRaw(dir, rows);

    auto store = engine::openSqliteStore(dir.string());
    for (const auto& c : cases) {
        EXPECT_EQ(store->getInt(c.key), c.reads) << c.literal;
        EXPECT_EQ(store->getBool(c.key), c.reads != 0) << c.literal;
    }
    // Closing first lets the dump show that refusing a value on reading did not alter or delete
    // its row.
    store.reset();
    EXPECT_EQ(dump(dir),
              "blob\tx'01'\n"
              "fraction\t2.9\n"
              "highest\t2147483647\n"
              "huge\t1e+300\n"
              "lowest\t-2147483648\n"
              "nul\\x00cut\t1\n"
              "past32bits\t4294967297\n"
              "text\t\"1abc\"\n"
              "whole real\t3\n");
}

TEST(SqliteStore, DumpEscapesBytesThatWouldBreakItsLines) {
    auto dir = freshDir("db");
    insertRaw(dir, {{"tab\tnew\nline\\", "1"}, {"caf\xc3\xa9", "'a\tb\"c'"}});
    // A tab parts key from value and a newline ends a row, so inside a key or text they appear as
    // \x09 and \x0a. A backslash is doubled, and a quote inside quoted text is escaped. The two
    // bytes of the accented letter pass through unchanged. Rows come out in key order, not in the
    // order they were inserted.
    EXPECT_EQ(dump(dir), "caf\xc3\xa9\t\"a\\x09b\\\"c\"\ntab\\x09new\\x0aline\\\\\t1\n");
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes a real store with many rows and returns its bytes.
std::string realStoreBytes() {
    // The tag differs from the "db" used by the callers, so this folder does not wipe the one
    // under test.
    auto dir = freshDir("source");
    {
        auto store = engine::openSqliteStore(dir.string());
        // Enough rows to spread over several database pages, which the damage that starts past
        // byte 4096 relies on.
        for (int i = 0; i < 400; ++i) store->setInt("key-with-some-length-" + std::to_string(i), i);
        store->flush();
    }
    return readBytes(dir / "store.sqlite3");
}

// A real store with one more SQL statement run on it.
void addToRealStore(const std::filesystem::path& file, const char* sql) {
    // Starts from a sound store so that the added statement is the only thing that sets the file
    // apart.
    writeBytes(file, realStoreBytes());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

struct Damage {
    const char* name;
    // Creates the damaged thing at `file`, in a folder that exists and is still empty.
    std::function<void(const std::filesystem::path& file)> make;
};
void PrintTo(const Damage& c, std::ostream* os) {
    *os << c.name;
}

class DamagedStore : public testing::TestWithParam<Damage> {};

// Opening must succeed with an empty store, and the old file must be kept under a new name with
// its bytes unchanged. The value is read through another opening, which shows that the replacement
// is itself accepted and not set aside in turn. A directory has no bytes to compare, so for it
// only the renamed entry is checked.
TEST_P(DamagedStore, IsSetAsideAndAFreshStoreStarts) {
    auto dir = freshDir("db");
    const auto file = dir / "store.sqlite3";
    GetParam().make(file);
    const bool wasFile = std::filesystem::is_regular_file(file);
    const std::string original = wasFile ? readBytes(file) : "";
    {
        auto store = engine::openSqliteStore(dir.string());
        EXPECT_TRUE(store->entries().empty());
        store->setInt("isopenMakeupView", 1);
        store->flush();
    }
    EXPECT_EQ(engine::openSqliteStore(dir.string())->getInt("isopenMakeupView"), 1);
    const auto aside = dir / "store.sqlite3.damaged-1";
    ASSERT_TRUE(std::filesystem::exists(aside));
    if (wasFile) {
        EXPECT_EQ(readBytes(aside), original);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedStore,
    testing::Values(
        Damage{"Garbage",
               [](const auto& f) {
                   std::string junk;
                   // A fixed formula, so every run gets the same bytes. They begin 13, 151, which
                   // cannot match the text SQLite expects at the start of a database file.
                   for (int i = 0; i < 5000; ++i) junk += char((i * 7919 + 13) % 251);
                   writeBytes(f, junk);
               }},
        Damage{"Truncated",
               [](const auto& f) {
                   const std::string bytes = realStoreBytes();
                   writeBytes(f, bytes.substr(0, bytes.size() / 2));
               }},
        Damage{"PagesOverwritten",
               [](const auto& f) {
                   std::string bytes = realStoreBytes();
                   // Leaves the first 4296 bytes alone, so the file header still looks right and
                   // the damage has to be noticed further in.
                   for (size_t i = 4096 + 200; i < bytes.size(); i += 97) bytes[i] = char(0xA5);
                   writeBytes(f, bytes);
               }},
        Damage{"ForeignTable",
               [](const auto& f) {
                   // A sound SQLite file whose `entries` table cannot hold our rows.
                   sqlite3* db = nullptr;
                   ASSERT_EQ(sqlite3_open(f.string().c_str(), &db), SQLITE_OK);
                   EXPECT_EQ(
                       sqlite3_exec(db, "CREATE TABLE entries(a, b)", nullptr, nullptr, nullptr),
                       SQLITE_OK);
                   sqlite3_close(db);
               }},
        // The game's table with anything more beside or on it: each could
        // run code or change what a write does.
        Damage{"EndlessTrigger",
               [](const auto& f) {
                   // The recursive query has no end condition, so a single insert into this table
                   // would never finish.
                   addToRealStore(f,
                                  "CREATE TRIGGER hang AFTER INSERT ON entries BEGIN "
                                  "SELECT count(*) FROM (WITH RECURSIVE c(x) AS "
                                  "(SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                                  "SELECT x FROM c); END");
               }},
        Damage{"TriggerThatSwallowsWrites",
               [](const auto& f) {
                   // RAISE(IGNORE) skips the insert without an error, so a flush would look
                   // successful while nothing was stored.
                   addToRealStore(f,
                                  "CREATE TRIGGER drop_it BEFORE INSERT ON entries "
                                  "BEGIN SELECT RAISE(IGNORE); END");
               }},
        Damage{"Index",
               [](const auto& f) { addToRealStore(f, "CREATE INDEX by_value ON entries(value)"); }},
        Damage{"ExtraTable", [](const auto& f) { addToRealStore(f, "CREATE TABLE notes(text)"); }},
        Damage{"ViewBesideTheTable",
               [](const auto& f) {
                   addToRealStore(f, "CREATE VIEW everything AS SELECT * FROM entries");
               }},
        Damage{"EntriesIsAView",
               [](const auto& f) {
                   sqlite3* db = nullptr;
                   ASSERT_EQ(sqlite3_open(f.string().c_str(), &db), SQLITE_OK);
                   // The view has the expected name and columns and can be read, but SQLite
                   // refuses a plain INSERT into a view.
                   EXPECT_EQ(sqlite3_exec(db,
                                          "CREATE VIEW entries AS SELECT 'a' AS key, "
                                          "1 AS value",
                                          nullptr, nullptr, nullptr),
                             SQLITE_OK);
                   sqlite3_close(db);
               }},
        Damage{"TableWithADefaultExpression",
               [](const auto& f) {
                   sqlite3* db = nullptr;
                   ASSERT_EQ(sqlite3_open(f.string().c_str(), &db), SQLITE_OK);
                   // The columns have the names the store uses, but the CHECK accepts 1 and
                   // refuses 2, so whether a write works would depend on its value.
                   EXPECT_EQ(sqlite3_exec(db,
                                          "CREATE TABLE entries(key TEXT PRIMARY KEY "
                                          "NOT NULL, value INTEGER NOT NULL "
                                          "CHECK (value < 2)) WITHOUT ROWID",
                                          nullptr, nullptr, nullptr),
                             SQLITE_OK);
                   sqlite3_close(db);
               }},
        Damage{"DirectoryInTheWay",
               [](const auto& f) { std::filesystem::create_directories(f / "inner"); }}),
    [](const auto& param) { return std::string(param.param.name); });

// Something changes the file under a running game (another program, a
// damaged disk): what the game's writes then meet, and what it must report.
struct WriteFault {
    const char* name;
    const char* sql;
    // Text that must appear on stderr, cause included.
    const char* reported;
};
void PrintTo(const WriteFault& c, std::ostream* os) {
    *os << c.name;
}

class FaultyWrite : public testing::TestWithParam<WriteFault> {};

// The store is already open when the second connection adds the trigger, so what it checks on
// opening cannot catch this and the fault first shows in the write. After the failure the flush
// must be logged as failed, keepsProgress() must turn false and the message must give the
// trigger's own cause.
TEST_P(FaultyWrite, FailsTheFlushAndNamesItsOwnCause) {
    auto dir = freshDir("db");
    auto store = engine::openSqliteStore(dir.string());
    store->setInt("isopenMakeupView", 1);
    store->flush();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "store.sqlite3").string().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, GetParam().sql, nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(other);
    sqlite3_close(other);

    // Made after the first, successful flush, so its events belong to the failing one.
    storetest::RecordingSink sink;
    testing::internal::CaptureStderr();
    store->setInt("isopenDressupView", 1);
    store->flush();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(sink.lines.back(), R"({"t":0.0000,"ev":"store","op":"flush_failed"})");
    EXPECT_FALSE(store->keepsProgress());
    EXPECT_THAT(said, testing::HasSubstr(GetParam().reported));
    // "not an error" is SQLite's text for success. It would appear if the message were fetched
    // after a later call had replaced the failed one's state.
    EXPECT_THAT(said, testing::Not(testing::HasSubstr("not an error")));
    // This is what SQLite answers to a ROLLBACK when none is open, and it must not take the place
    // of the cause.
    EXPECT_THAT(said, testing::Not(testing::HasSubstr("no transaction is active")));
}

// ABORT undoes the statement but leaves the transaction open, while ROLLBACK ends the transaction
// itself, so the clean-up after a failed write meets two different states. The third trigger never
// finishes by itself and must be cut short.
INSTANTIATE_TEST_SUITE_P(
    Faults, FaultyWrite,
    testing::Values(WriteFault{"StatementAborted",
                               "CREATE TRIGGER no AFTER INSERT ON entries BEGIN "
                               "SELECT RAISE(ABORT, 'the disk says no'); END",
                               "store: write failed: the disk says no"},
                    WriteFault{"TransactionRolledBack",
                               "CREATE TRIGGER no AFTER INSERT ON entries BEGIN "
                               "SELECT RAISE(ROLLBACK, 'the disk gave up'); END",
                               "store: write failed: the disk gave up"},
                    // Without a bound on a statement's work, this flush would never return.
                    WriteFault{"EndlessStatement",
                               "CREATE TRIGGER hang AFTER INSERT ON entries BEGIN "
                               "SELECT count(*) FROM (WITH RECURSIVE c(x) AS "
                               "(SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c); END",
                               "store: write failed: it took too long and was stopped"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(SqliteStore, AFolderThatCannotHoldAStoreKeepsNothingAndSaysSo) {
    auto dir = freshDir("db");
    // A file where the data folder should be: no store can be made in it.
    writeBytes(dir / "data", "not a folder");
    testing::internal::CaptureStderr();
    auto store = engine::openSqliteStore((dir / "data").string());
    // Collects what opening printed, to keep it out of the test output; the wording is not
    // checked.
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(store->keepsProgress());
    storetest::RecordingSink sink;
    store->setInt("isopenMakeupView", 1);
    store->flush();
    // The value stays readable in memory for this run even though it could not be saved.
    EXPECT_EQ(store->getInt("isopenMakeupView"), 1);
    EXPECT_EQ(sink.lines.back(), R"({"t":0.0000,"ev":"store","op":"flush_failed"})");
}

TEST(SqliteStore, EachDamagedFileGetsItsOwnName) {
    auto dir = freshDir("db");
    writeBytes(dir / "store.sqlite3", "first garbage, long enough to be a header...........");
    engine::openSqliteStore(dir.string());
    // The opening above has moved the first garbage away and put a fresh store here. Writing over
    // that gives a second damaged file under the same name, and its number must go up to 2 rather
    // than replace the first.
    writeBytes(dir / "store.sqlite3", "second garbage, long enough to be a header..........");
    engine::openSqliteStore(dir.string());
    EXPECT_EQ(readBytes(dir / "store.sqlite3.damaged-1").substr(0, 5), "first");
    EXPECT_EQ(readBytes(dir / "store.sqlite3.damaged-2").substr(0, 6), "second");
}

}  // namespace
