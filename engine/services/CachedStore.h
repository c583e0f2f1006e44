#pragma once
// The part every store shares: values kept in a map that reads see at once,
// the store events, and the set of keys written since the last flush. A
// backend only says how a flush makes those keys durable.

#include <map>
#include <set>

#include "engine/services/KeyValueStore.h"

namespace engine {

class CachedStore : public KeyValueStore {
  public:
    bool getBool(const std::string& key) const override;
    int getInt(const std::string& key) const override;
    void setBool(const std::string& key, bool v) override;
    void setInt(const std::string& key, int v) override;
    void flush() override;
    std::vector<std::pair<std::string, std::string>> entries() const override;
    bool keepsProgress() const override { return !lastFlushFailed_; }

  protected:
    // Writes `dirty` keys (with their values in `values`) durably. On false
    // the keys stay dirty and the next flush tries again.
    [[nodiscard]] virtual bool persist(const std::map<std::string, int>& values,
                                       const std::set<std::string>& dirty) = 0;
    void load(std::map<std::string, int> values) { values_ = std::move(values); }
    // Persists what is dirty without an event; for a backend's destructor.
    [[nodiscard]] bool commitPending();

  private:
    std::map<std::string, int> values_;
    std::set<std::string> dirty_;
    bool lastFlushFailed_ = false;
};

}  // namespace engine
