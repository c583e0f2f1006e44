#pragma once
// A reference to a node that knows when the node has gone. Timers, action
// call backs, HTTP replies and listeners that outlive a screen hold these
// instead of raw pointers.

#include <memory>

#include "engine/base/Check.h"

namespace engine {

class Node;

// Every node carries one token; handles watch it.
struct NodeLifeToken {};

template <class T>
class NodeHandle {
  public:
    NodeHandle() = default;
    NodeHandle(T* node);  // NOLINT: implicit from a live node is the common case
    T* get() const { return life_.expired() ? nullptr : node_; }
    explicit operator bool() const { return get() != nullptr; }
    // Only on a live node: a handle that may have outlived it is tested first.
    T* operator->() const {
        T* node = get();
        SB_ASSERT(node != nullptr);
        return node;
    }
    void reset() {
        life_.reset();
        node_ = nullptr;
    }

  private:
    std::weak_ptr<NodeLifeToken> life_;
    T* node_ = nullptr;
};

}  // namespace engine
