#pragma once
// The game's persistent booleans and integers, by string key. Reads and writes
// are for the UI thread only. Booleans are kept as the integers 0 and 1, so a
// key reads the same through either getter and prints as a number.

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;
    // A missing key, or one whose stored value is not an int, reads as false / 0.
    virtual bool getBool(const std::string& key) const = 0;
    virtual int getInt(const std::string& key) const = 0;
    // Visible to reads at once; durable only after the next flush.
    virtual void setBool(const std::string& key, bool v) = 0;
    virtual void setInt(const std::string& key, int v) = 0;
    // Every write so far survives a crash or power loss once this returns.
    virtual void flush() = 0;
    // Sorted by key; values as decimal integers.
    virtual std::vector<std::pair<std::string, std::string>> entries() const = 0;
    // False while what the player wins is not reaching storage (a store kept
    // in memory, or a last flush that failed): the player is to be told.
    virtual bool keepsProgress() const { return true; }
};

// Lives in "<writableDir>/store.sqlite3". A damaged file (one that is not
// exactly the game's schema among them) is renamed to
// "store.sqlite3.damaged-N" and a fresh store starts; if even that fails the
// store keeps its values in memory only, as makeUnkeptStore(). Never null.
std::unique_ptr<KeyValueStore> openSqliteStore(const std::string& writableDir);
// In memory, for tests and runs that keep nothing on purpose: flushes succeed.
std::unique_ptr<KeyValueStore> makeMemoryStore();
// In memory because storage failed: every flush is logged as failed and
// keepsProgress() is false.
std::unique_ptr<KeyValueStore> makeUnkeptStore();

// Prints "key\tvalue\n" lines sorted by key, exactly as stored: integers and
// reals as numbers, text in double quotes, blobs as x'..'; a backslash, a
// double quote or a control byte in a key or text shows as \\, \" or \xHH.
// Prints nothing and creates nothing when there is no store file or no table
// yet. Returns 0, or 1 when the file cannot be read.
int dumpStore(const std::string& writableDir, std::FILE* out);

}  // namespace engine
