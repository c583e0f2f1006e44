/*
 * Keeps a tree of nodes that own their children, works out where they stand and in what order they
 * draw, and steps the actions and timers they carry. Removal moves ownership from the parent's
 * list to a shared list, which destroyRemovedNodes empties later. Placement setters and tree
 * changes only mark a cached transform or draw order stale, and the const getters rebuild it when
 * next asked. Stops and cancels made during a step only set flags, and the step sweeps the flagged
 * entries once its loop is over. Frame numbers recorded from setCurrentFrame are compared with the
 * ones passed to the step methods, so both must count the same frames.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <limits>

#include "engine/base/Check.h"
#include "engine/scene/Action.h"

namespace engine {
namespace {
// Nodes here have no parent but are still alive, so handles to them keep working until their batch
// is cleared.
std::vector<std::unique_ptr<Node>> gRemoved;
unsigned long long gFrame = 0;
bool gActionPhase = false;
// Shared by all parents, so a node that is added again gets a higher number and draws after
// siblings of equal z.
unsigned long long gArrivalCounter = 0;
TimerId gNextTimerId = 1;
}  // namespace

void destroyRemovedNodes() {
    // Destroying a node may remove others (a destructor that tidies up), so
    // repeat until nothing is left.
    while (!gRemoved.empty()) {
        // The list is emptied before anything is destroyed, so a removal made by a destructor goes
        // into gRemoved and not into the vector being cleared.
        auto batch = std::move(gRemoved);
        gRemoved.clear();
        batch.clear();
    }
}

unsigned long long currentFrame() {
    return gFrame;
}
void setCurrentFrame(unsigned long long frame) {
    gFrame = frame;
}
void setActionPhase(bool inPhase) {
    gActionPhase = inPhase;
}

Node::Node() : life_(std::make_shared<NodeLifeToken>()) {}

Node::~Node() {
    // Children go first, while their parent pointer is still valid.
    for (auto& child : children_) child->parent_ = nullptr;
    // With parent_ already null, a child's destructor that calls removeFromParent does nothing, so
    // children_ is not altered while it is being cleared.
    children_.clear();
}

// --- tree -------------------------------------------------------------------

void Node::adoptChild(std::unique_ptr<Node> child, int z) {
    SB_ASSERT(child != nullptr);
    if (!child) return;
    // A node another parent owns, or an ancestor of this one (a loop).
    SB_ASSERT(child->parent_ == nullptr);
    SB_ASSERT(!isDescendantOf(*child));
    if (child->parent_) {
        // Its parent owns it still: letting go of it here would free it twice.
        static_cast<void>(child.release());
        return;
    }
    child->parent_ = this;
    child->z_ = z;
    child->arrival_ = ++gArrivalCounter;
    children_.push_back(std::move(child));
    markOrderDirty();
}

std::unique_ptr<Node> Node::detachFromParent() {
    if (!parent_) return nullptr;
    auto& siblings = parent_->children_;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
    SB_ASSERT(it != siblings.end());
    if (it == siblings.end()) return nullptr;
    // Ownership is taken out before the erase, which would otherwise destroy this node in the
    // middle of its own method.
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    parent_->markOrderDirty();
    parent_ = nullptr;
    return self;
}

// A node without a parent yields nothing to queue, so removing it twice does no harm.
void Node::removeFromParent() {
    if (auto self = detachFromParent()) gRemoved.push_back(std::move(self));
}

void Node::removeAllChildren() {
    for (auto& child : children_) {
        child->parent_ = nullptr;
        gRemoved.push_back(std::move(child));
    }
    children_.clear();
    markOrderDirty();
}

// drawOrder_ holds raw pointers, so a change to children_ must pass through here before that list
// is read again.
void Node::markOrderDirty() {
    orderDirty_ = true;
}

// Returns the cache itself: a call made after a change rewrites it under a loop still reading it.
// Children with z 0, -1, 0 and arrivals 5, 6, 7 come out as 6, 5, 7.
const std::vector<Node*>& Node::childrenInDrawOrder() const {
    if (orderDirty_) {
        drawOrder_.clear();
        for (auto& c : children_) drawOrder_.push_back(c.get());
        std::stable_sort(drawOrder_.begin(), drawOrder_.end(), [](const Node* a, const Node* b) {
            return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
        });
        orderDirty_ = false;
    }
    return drawOrder_;
}

Node* Node::findByName(const std::string& name) {
    if (name_ == name) return this;
    for (auto& c : children_)
        if (Node* found = c->findByName(name)) return found;
    return nullptr;
}

Node* Node::root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

bool Node::isDescendantOf(const Node& ancestor) const {
    for (const Node* n = this; n; n = n->parent_)
        if (n == &ancestor) return true;
    return false;
}

// Adding the node to a parent later overwrites this value with the z given there.
void Node::setZ(int z) {
    z_ = z;
    if (parent_) parent_->markOrderDirty();
}

// The component is destroyed at once, not at the end of the frame as removed nodes are.
void Node::removeComponent(const NodeComponent* c) {
    std::erase_if(components_, [c](auto& owned) { return owned.get() == c; });
}

// --- placement --------------------------------------------------------------

void Node::setPosition(Vec2 p) {
    position_ = p;
    transformDirty_ = true;
}
void Node::setAnchor(Vec2 a) {
    anchor_ = a;
    transformDirty_ = true;
}
void Node::setContentSize(Size s) {
    contentSize_ = s;
    transformDirty_ = true;
}
void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    transformDirty_ = true;
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformDirty_ = true;
}
void Node::setPositionIgnoresAnchor(bool v) {
    ignoreAnchor_ = v;
    transformDirty_ = true;
}

Affine Node::nodeToParent() const {
    if (transformDirty_) {
        // Transforms apply from right to left: the anchor moves to the origin, then scale,
        // rotation and the move to the pivot. With size 100 × 40, anchor (0.5, 0.5), position
        // (200, 100) and scale 2, the local origin goes to (-50, -20), (-100, -40), then (100,
        // 60).
        Vec2 ap{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
        Vec2 pivot = ignoreAnchor_ ? position_ + ap : position_;
        Affine t = Affine::translation(pivot.x, pivot.y);
        if (rotation_ != 0) t = t * Affine::rotation(rotation_);
        t = t * Affine::scaling(scaleX_, scaleY_) * Affine::translation(-ap.x, -ap.y);
        cachedToParent_ = t;
        transformDirty_ = false;
    }
    return cachedToParent_;
}

Affine Node::nodeToWorld() const {
    Affine t = nodeToParent();
    // Each parent multiplies on the left as the loop climbs. The product is not cached, so a moved
    // ancestor needs to tell nothing to its descendants.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParent() * t;
    return t;
}

Rect Node::boundingBox() const {
    return nodeToParent().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

Rect Node::worldBox() const {
    return nodeToWorld().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

// --- actions ----------------------------------------------------------------

Action* Node::runAction(std::unique_ptr<Action> action) {
    if (!action) return nullptr;
    Action* raw = action.get();
    // The action joins actions_ only after start returns, so a stop called from within start does
    // not reach it.
    action->start(*this);
    // Run during the action phase, it waits for the next frame; run from a
    // touch, a timer or while building, it steps in this frame's action phase.
    actions_.push_back({std::move(action), gActionPhase ? gFrame : 0, true, false});
    return raw;
}

void Node::stopAllActions() {
    for (auto& ra : actions_) ra.stopped = true;
    // During a step the action may be further up the call stack, so erasing it here would destroy
    // it while it runs.
    if (!steppingActions_) actions_.clear();
}

void Node::stopAction(const Action* action) {
    for (auto& ra : actions_)
        if (ra.action.get() == action) ra.stopped = true;
    if (!steppingActions_) std::erase_if(actions_, [](auto& ra) { return ra.stopped; });
}

void Node::stopActionsByTag(int tag) {
    for (auto& ra : actions_)
        if (ra.action->tag() == tag) ra.stopped = true;
    if (!steppingActions_) std::erase_if(actions_, [](auto& ra) { return ra.stopped; });
}

size_t Node::runningActionCount() const {
    return size_t(
        std::count_if(actions_.begin(), actions_.end(), [](auto& ra) { return !ra.stopped; }));
}

bool Node::currentActionStopped() const {
    return steppingActions_ && steppingIndex_ < actions_.size() && actions_[steppingIndex_].stopped;
}

void Node::stepActions(double dt, unsigned long long frame) {
    if (actions_.empty()) return;
    steppingActions_ = true;
    // Indexes, not iterators: a call back may run more actions on this node.
    for (size_t i = 0; i < actions_.size(); ++i) {
        // An action recorded with frame 8 is passed over when frame is 8 and first steps at 9; one
        // recorded with 0 can step at 8 already.
        if (actions_[i].stopped || actions_[i].addedFrame >= frame) continue;
        Action* a = actions_[i].action.get();
        steppingIndex_ = i;
        a->step(dt);
        // The entry is looked up again because step may have grown actions_ and moved its entries;
        // the action itself stays where it is on the heap.
        if (a->done()) actions_[i].stopped = true;
    }
    steppingActions_ = false;
    std::erase_if(actions_, [](auto& ra) { return ra.stopped; });
}

// --- timers -----------------------------------------------------------------

TimerId Node::after(double seconds, std::function<void()> fn) {
    TimerId id = gNextTimerId++;
    // A negative or NaN delay becomes 0.
    timers_.push_back({id, seconds > 0 ? seconds : 0, 0, gFrame, std::move(fn)});
    return id;
}

void Node::cancelTimer(TimerId id) {
    for (auto& t : timers_)
        if (t.id == id) t.cancelled = true;
    if (!steppingTimers_) std::erase_if(timers_, [](auto& t) { return t.cancelled; });
}

void Node::cancelAllTimers() {
    for (auto& t : timers_) t.cancelled = true;
    if (!steppingTimers_) timers_.clear();
}

size_t Node::pendingTimerCount() const {
    return size_t(
        std::count_if(timers_.begin(), timers_.end(), [](auto& t) { return !t.cancelled; }));
}

void Node::stepTimers(double dt, unsigned long long frame) {
    if (timers_.empty()) return;
    steppingTimers_ = true;
    for (size_t i = 0; i < timers_.size(); ++i) {
        // A timer never fires in the frame it was set, so a delay of 0 means
        // "next frame".
        if (timers_[i].cancelled || timers_[i].createdFrame >= frame) continue;
        timers_[i].elapsed += dt;
        // elapsed is a sum of many dt values and may round to just under the delay; the epsilon
        // keeps that from costing another frame. Set in frame 10 with a delay of 1 and a dt of
        // 0.25, a timer fires in frame 14.
        if (timers_[i].elapsed + kTimeEpsilon >= timers_[i].delay) {
            // The function is moved out and the entry marked spent before the call, since fn may
            // set new timers and so move the entries of timers_.
            auto fn = std::move(timers_[i].fn);
            timers_[i].cancelled = true;
            if (fn) fn();
        }
    }
    steppingTimers_ = false;
    std::erase_if(timers_, [](auto& t) { return t.cancelled; });
}

double Node::restingFor() const {
    // The earliest change wins: a timer with delay 2 and elapsed 0.5 gives 1.5, and an action
    // resting for 0.4 lowers that to 0.4. An overdue timer counts as 0.
    double rest = std::numeric_limits<double>::infinity();
    for (const auto& ra : actions_)
        if (!ra.stopped) rest = std::min(rest, ra.action->restingFor());
    for (const auto& t : timers_)
        if (!t.cancelled) rest = std::min(rest, std::max(0.0, t.delay - t.elapsed));
    return rest;
}

// --- drawing ----------------------------------------------------------------

void Node::visit(Renderer& renderer, const Affine& parentWorld) {
    if (!visible_) return;
    Affine world = parentWorld * nodeToParent();
    // Both passes read the same sorted list, split at zero: children with z -2, 0 and 3 draw as
    // -2, the node's own image, 0, 3.
    visitChildren(renderer, world, true);
    if (!hitTestOnly_) draw(renderer, world);
    visitChildren(renderer, world, false);
}

void Node::visitChildren(Renderer& renderer, const Affine& world, bool negative) {
    for (Node* child : childrenInDrawOrder()) {
        if ((child->z_ < 0) != negative) continue;
        child->visit(renderer, world);
    }
}

void Node::draw(Renderer&, const Affine&) {}

}  // namespace engine
