#pragma once
// Touches and keys as the game sees them. One touch at a time; locations are
// in design space (world space of the running scene).

#include <functional>
#include <memory>

#include "engine/base/Math.h"
#include "engine/scene/Node.h"

namespace engine {

struct Touch {
    Vec2 location;       // where the finger is now
    Vec2 startLocation;  // where it came down
    Vec2 previousLocation;
    Vec2 locationIn(const Node& node) const { return node.touchToNodeSpace(location); }
};

struct TouchHandlers {
    // Returning true claims the touch: its moves and end come here too.
    std::function<bool(const Touch&)> began;
    std::function<void(const Touch&)> moved;
    std::function<void(const Touch&)> ended;
    std::function<void(const Touch&)> cancelled;
    // The mouse wheel turned by `notches` (positive away from the player)
    // with the pointer at `at`; returning true takes it from the listeners
    // behind. Heard whether or not a touch is in progress.
    std::function<bool(Vec2 at, float notches)> wheel;
};

// A one-by-one touch listener attached to a node. Listeners hear a touch
// front-most first (the node drawn last first); a swallowing claim keeps the
// touch from the listeners behind it.
class TouchListener : public NodeComponent {
  public:
    TouchListener(TouchHandlers handlers, bool swallow)
        : handlers_(std::move(handlers)), swallow_(swallow) {}
    const TouchHandlers& handlers() const { return handlers_; }
    bool swallows() const { return swallow_; }
    void setSwallows(bool s) { swallow_ = s; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }

  private:
    TouchHandlers handlers_;
    bool swallow_;
    bool enabled_ = true;
};

TouchListener* listenForTouches(Node& node, TouchHandlers handlers, bool swallow = true);

enum class Key { Back };

// Hears every key release while its node is in the running scene.
class KeyListener : public NodeComponent {
  public:
    explicit KeyListener(std::function<void(Key)> released) : released_(std::move(released)) {}
    void released(Key k) const {
        if (released_) released_(k);
    }

  private:
    std::function<void(Key)> released_;
};

KeyListener* listenForKeys(Node& node, std::function<void(Key)> released);

}  // namespace engine
