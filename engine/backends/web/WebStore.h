#pragma once
// The store kept in the browser's local storage: the whole store is one JSON
// item, written in one call at each flush, so that a flush is all or nothing
// and nothing flushed is lost when the tab closes. Without local storage (a
// private window that refuses it) the store keeps its values in memory only.

#include <memory>
#include <string>

#include "engine/services/KeyValueStore.h"

namespace engine {

// `itemName`: the local storage item that holds the store (the program's name and ".store").
std::unique_ptr<KeyValueStore> openWebStore(const std::string& itemName);

}  // namespace engine
