#pragma once
// The store kept in the browser's IndexedDB: the whole store is one record,
// written in one transaction with strict durability at each flush, so that a
// flush is all or nothing and on disk once the browser says it committed.
// The page reads the record before the game starts. Where the browser
// refuses storage, or a write does not commit (the disk is full), the store
// keeps its values in memory and keepsProgress() is false, so that the
// player is told.

#include <memory>
#include <string>

#include "engine/services/KeyValueStore.h"

namespace engine {

// `itemName`: the record that holds the store (the program's name and
// ".store"), also the local storage item that an older page kept it in.
std::unique_ptr<KeyValueStore> openWebStore(const std::string& itemName);

}  // namespace engine
