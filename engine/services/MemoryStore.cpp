#include "engine/services/CachedStore.h"

namespace engine {
namespace {

class MemoryStore final : public CachedStore {
  protected:
    bool persist(const std::map<std::string, int>&, const std::set<std::string>&) override {
        return true;
    }
};

// Reads and writes work for this run; nothing reaches storage, and the log
// and the player must not be told otherwise.
class UnkeptStore final : public CachedStore {
  public:
    bool keepsProgress() const override { return false; }

  protected:
    bool persist(const std::map<std::string, int>&, const std::set<std::string>&) override {
        return false;
    }
};

}  // namespace

std::unique_ptr<KeyValueStore> makeMemoryStore() {
    return std::make_unique<MemoryStore>();
}

std::unique_ptr<KeyValueStore> makeUnkeptStore() {
    return std::make_unique<UnkeptStore>();
}

}  // namespace engine
