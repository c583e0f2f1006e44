/*
 * Turns queued input into listener calls, one event at a time in the order it arrived. A press is
 * offered to listeners from the front of the drawing order backwards, and those that accept it
 * become claims, which alone receive the later moves and the end or cancel. Handlers may change
 * the scene while they run, so each pass works on a list taken beforehand and looks a listener up
 * again just before calling it.
 */
#include "engine/input/InputDispatcher.h"

#include <algorithm>

namespace engine {
namespace {

// Every listener-carrying node of the tree in drawing order.
void collectInDrawOrder(Node& node, std::vector<Node*>& out) {
    // Children with negative z are drawn behind their parent, so they come before it. A node with
    // children at z -1 and 2 gives -1, node, 2; touches walk that backwards as 2, node, -1.
    for (Node* child : node.childrenInDrawOrder())
        if (child->z() < 0) collectInDrawOrder(*child, out);
    out.push_back(&node);
    for (Node* child : node.childrenInDrawOrder())
        if (child->z() >= 0) collectInDrawOrder(*child, out);
}

}  // namespace

TouchListener* listenForTouches(Node& node, TouchHandlers handlers, bool swallow) {
    return node.addComponent(std::make_unique<TouchListener>(std::move(handlers), swallow));
}

KeyListener* listenForKeys(Node& node, std::function<void(Key)> released) {
    return node.addComponent(std::make_unique<KeyListener>(std::move(released)));
}

void InputDispatcher::touchDown(Vec2 at) {
    queue_.push_back({Kind::Down, at});
}
void InputDispatcher::touchMove(Vec2 at) {
    queue_.push_back({Kind::Move, at});
}
void InputDispatcher::touchUp(Vec2 at) {
    queue_.push_back({Kind::Up, at});
}
void InputDispatcher::touchCancel() {
    queue_.push_back({Kind::Cancel, {}});
}
void InputDispatcher::keyReleased(Key key) {
    queue_.push_back({Kind::KeyUp, {}, key});
}
void InputDispatcher::wheel(Vec2 at, float notches) {
    // The key is only there to reach the notches field; the wheel case doesn't read it.
    queue_.push_back({Kind::Wheel, at, Key::Back, notches});
}

void InputDispatcher::deliver(Node* scene, bool accept, bool acceptKeys) {
    // Taking the whole queue first means input queued by a handler waits for the next call instead
    // of growing the list being walked.
    auto events = std::move(queue_);
    queue_.clear();
    if (!scene || !accept) {
        if (down_) cancelClaims(scene);
        return;
    }
    for (auto& e : events) {
        switch (e.kind) {
            case Kind::Down:
                // A second press without a release between cancels the first, whose claimants
                // would otherwise hear neither an end nor a cancel.
                if (down_) cancelClaims(scene);
                began(*scene, e.at);
                break;
            case Kind::Move:
            case Kind::Up:
                if (down_) forward(*scene, e.kind, e.at);
                break;
            case Kind::Cancel:
                if (down_) cancelClaims(scene);
                break;
            case Kind::Wheel:
                turnWheel(*scene, e.at, e.notches);
                break;
            case Kind::KeyUp: {
                if (!acceptKeys) break;
                std::vector<Node*> nodes;
                collectInDrawOrder(*scene, nodes);
                // Keys go to the listeners in drawing order and none can keep a key from the rest.
                std::vector<std::pair<NodeHandle<Node>, const KeyListener*>> listeners;
                for (Node* n : nodes)
                    for (auto& c : n->components())
                        if (auto* k = dynamic_cast<const KeyListener*>(c.get()))
                            listeners.push_back({n, k});
                for (auto& entry : listeners) {
                    // A plain variable, not a structured binding: lambdas may
                    // capture those only from clang 16 on.
                    const KeyListener* listener = entry.second;
                    Node* n = entry.first.get();
                    if (!n || !n->isDescendantOf(*scene)) continue;
                    // The stored pointer is only compared until it is found among the node's
                    // components, since an earlier handler may have removed the listener.
                    bool stillThere = std::any_of(n->components().begin(), n->components().end(),
                                                  [l = listener](auto& c) { return c.get() == l; });
                    if (stillThere) listener->released(e.key);
                }
                break;
            }
        }
    }
}

void InputDispatcher::cancelTouch(Node* root) {
    if (down_) cancelClaims(root);
}

const TouchListener* InputDispatcher::liveListener(const Claim& c, const Node& scene) {
    Node* n = c.node.get();
    if (!n || !n->isDescendantOf(scene)) return nullptr;
    for (auto& comp : n->components())
        if (comp.get() == c.listener) return c.listener;
    return nullptr;
}

// Every touch listener of the scene, the topmost drawn first. Taken before any
// handler runs, since a handler may add or remove nodes.
std::vector<InputDispatcher::Claim> InputDispatcher::touchListenersTopFirst(Node& scene) {
    std::vector<Node*> nodes;
    collectInDrawOrder(scene, nodes);
    std::vector<Claim> listeners;
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        for (auto& c : (*it)->components())
            if (auto* l = dynamic_cast<const TouchListener*>(c.get()))
                listeners.push_back({*it, l});
    return listeners;
}

void InputDispatcher::began(Node& scene, Vec2 at) {
    touch_ = {at, at, at};
    down_ = true;
    claims_.clear();
    for (auto& cand : touchListenersTopFirst(scene)) {
        const TouchListener* l = liveListener(cand, scene);
        if (!l || !l->enabled() || !l->handlers().began) continue;
        // A listener that declines never blocks those behind it, even if it is set to swallow.
        if (!l->handlers().began(touch_)) continue;
        claims_.push_back(cand);
        if (l->swallows()) break;
    }
}

void InputDispatcher::turnWheel(Node& scene, Vec2 at, float notches) {
    for (auto& cand : touchListenersTopFirst(scene)) {
        const TouchListener* l = liveListener(cand, scene);
        if (l && l->enabled() && l->handlers().wheel && l->handlers().wheel(at, notches)) break;
    }
}

void InputDispatcher::forward(Node& scene, Kind kind, Vec2 at) {
    touch_.previousLocation = touch_.location;
    touch_.location = at;
    // A copy, so a handler that ends the touch through cancelTouch doesn't disturb this loop.
    auto claims = claims_;
    // Cleared before the handlers run, so inside ended no touch counts as in progress.
    if (kind == Kind::Up) {
        down_ = false;
        claims_.clear();
    }
    for (auto& c : claims) {
        // Whether the listener is enabled matters only for the press; one disabled after claiming
        // still hears the rest.
        const TouchListener* l = liveListener(c, scene);
        if (!l) continue;
        auto& fn = kind == Kind::Move ? l->handlers().moved : l->handlers().ended;
        if (fn) fn(touch_);
    }
}

void InputDispatcher::cancelClaims(Node* scene) {
    auto claims = std::move(claims_);
    claims_.clear();
    down_ = false;
    // Without a scene the claims are dropped and no handler is told.
    if (!scene) return;
    for (auto& c : claims)
        if (const TouchListener* l = liveListener(c, *scene); l && l->handlers().cancelled)
            l->handlers().cancelled(touch_);
}

}  // namespace engine
