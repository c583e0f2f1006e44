/*
 * A store whose persist step reports success without writing anything, so its values last only as
 * long as the object.
 */
#include "engine/services/CachedStore.h"

namespace engine {
namespace {

class MemoryStore final : public CachedStore {
  protected:
    bool persist(const std::map<std::string, int>&, const std::set<std::string>&) override {
        return true;
    }
};

}  // namespace

std::unique_ptr<KeyValueStore> makeMemoryStore() {
    return std::make_unique<MemoryStore>();
}

}  // namespace engine
