#include "engine/services/CachedStore.h"

#include "engine/base/EventLog.h"

namespace engine {

bool CachedStore::getBool(const std::string& key) const {
    return getInt(key) != 0;
}

int CachedStore::getInt(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void CachedStore::setBool(const std::string& key, bool v) {
    setInt(key, v ? 1 : 0);
}

void CachedStore::setInt(const std::string& key, int v) {
    values_[key] = v;
    dirty_.insert(key);
    emitEvent("store", {{"op", "set"}, {"key", key}, {"value", v}});
}

bool CachedStore::commitPending() {
    if (dirty_.empty()) return true;
    if (!persist(values_, dirty_)) return false;
    dirty_.clear();
    return true;
}

void CachedStore::flush() {
    // A write that did not reach the disk must not read as flushed in the log:
    // whoever checks durability by the log would trust it.
    lastFlushFailed_ = !commitPending();
    emitEvent("store", {{"op", lastFlushFailed_ ? "flush_failed" : "flush"}});
}

std::vector<std::pair<std::string, std::string>> CachedStore::entries() const {
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_) out.emplace_back(key, std::to_string(value));
    return out;
}

}  // namespace engine
