#pragma once
// A node of the scene tree: a place, a size and children, drawn and ticked
// while it is part of the running scene.
//
// Contract, in design points with y up:
// - position is where the anchor point (fractions of the content size) sits
//   in the parent's space; scale is about the anchor; rotation is in degrees,
//   positive clockwise.
// - children draw in ascending z, equal z in order of adding; negative z draws
//   before the node's own image. Opacity is the node's own image only. A
//   hidden node draws nothing, children included.
// - the tree owns its nodes. A removed node is detached at once and destroyed
//   at the end of the frame, so a call back may remove its own node safely.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/NodeHandle.h"

namespace engine {

class Action;
class Renderer;

// Something attached to a node that lives and dies with it: a touch or key
// listener, a widget's behaviour. Owned by the node.
class NodeComponent {
  public:
    virtual ~NodeComponent() = default;
};

using TimerId = unsigned long long;

class Node {
  public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- tree -----------------------------------------------------------
    template <class T>
    T* addChild(std::unique_ptr<T> child, int z = 0) {
        T* raw = child.get();
        adoptChild(std::move(child), z);
        return raw;
    }
    template <class T, class... Args>
    T* makeChild(Args&&... args) {
        return addChild(std::make_unique<T>(std::forward<Args>(args)...));
    }
    // Detaches now, destroys at the end of the frame.
    void removeFromParent();
    void removeAllChildren();
    // Takes the node out of the tree to be added elsewhere.
    [[nodiscard]] std::unique_ptr<Node> detachFromParent();
    Node* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    // Children in drawing order (ascending z, then order of adding).
    const std::vector<Node*>& childrenInDrawOrder() const;
    // Depth-first search of the subtree by name, this node included.
    [[nodiscard]] Node* findByName(const std::string& name);
    Node* root();
    bool isDescendantOf(const Node& ancestor) const;

    // --- placement ------------------------------------------------------
    Vec2 position() const { return position_; }
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition({x, y}); }
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 a);
    Size contentSize() const { return contentSize_; }
    void setContentSize(Size s);
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy);
    void setScaleX(float s) { setScale(s, scaleY_); }
    void setScaleY(float s) { setScale(scaleX_, s); }
    float rotation() const { return rotation_; }
    void setRotation(float degrees);
    // A layer's position is its bottom-left corner while it still scales and
    // turns about its anchor.
    bool positionIgnoresAnchor() const { return ignoreAnchor_; }
    void setPositionIgnoresAnchor(bool v);

    // --- look -----------------------------------------------------------
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    // A helper that marks a place or takes hits under what the player sees
    // (a marker rubbed off the face, a tool's collider): it keeps its
    // visibility, opacity and boxes, which the game's rules read, but its own
    // image is never drawn, so it costs a frame nothing. Children still draw.
    bool hitTestOnly() const { return hitTestOnly_; }
    void setHitTestOnly(bool v) { hitTestOnly_ = v; }
    uint8_t opacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    int z() const { return z_; }
    void setZ(int z);
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    // The kind shown in scene dumps ("Node", "Sprite", "Layer", …).
    virtual const char* typeName() const { return "Node"; }

    // --- spaces ---------------------------------------------------------
    Affine nodeToParent() const;
    Affine nodeToWorld() const;
    Affine worldToNode() const { return nodeToWorld().inverse(); }
    // Content rectangle under nodeToParent, in the parent's space.
    Rect boundingBox() const;
    // Content rectangle in world space (as the player sees it).
    Rect worldBox() const;
    Vec2 toNodeSpace(Vec2 world) const { return worldToNode().apply(world); }
    Vec2 toWorldSpace(Vec2 local) const { return nodeToWorld().apply(local); }
    // Touches arrive in design space, which is world space for the running scene.
    Vec2 touchToNodeSpace(Vec2 touch) const { return toNodeSpace(touch); }

    // --- actions --------------------------------------------------------
    Action* runAction(std::unique_ptr<Action> action);
    // Stopping leaves the node where the actions put it.
    void stopAllActions();
    void stopAction(const Action* action);
    void stopActionsByTag(int tag);
    size_t runningActionCount() const;
    // True while a call back inside an action has just stopped that very
    // action; composite actions check it so that nothing runs after a stop.
    bool currentActionStopped() const;

    // --- timers ---------------------------------------------------------
    // Fires once after `seconds` of running frames; 0 fires on the next frame.
    TimerId after(double seconds, std::function<void()> fn);
    void cancelTimer(TimerId id);
    void cancelAllTimers();
    size_t pendingTimerCount() const;

    // --- frame work, called by the scene runner ---------------------------
    // Advances this node's actions (not its children's).
    void stepActions(double dt, unsigned long long frame);
    // Fires this node's due timers (not its children's).
    void stepTimers(double dt, unsigned long long frame);
    // Whether this node has actions or timers to step.
    bool hasFrameWork() const { return !actions_.empty() || !timers_.empty(); }
    // Seconds in which this node's actions and timers (not its children's)
    // change nothing: infinity without any, 0 while one changes it every frame.
    double restingFor() const;
    // Draws the subtree under `parentWorld`.
    virtual void visit(Renderer& renderer, const Affine& parentWorld);
    // Draws the node's own image; `world` is its node-to-world transform.
    virtual void draw(Renderer& renderer, const Affine& world);

    // --- components -----------------------------------------------------
    template <class T>
    T* addComponent(std::unique_ptr<T> c) {
        T* raw = c.get();
        components_.push_back(std::move(c));
        return raw;
    }
    void removeComponent(const NodeComponent* c);
    const std::vector<std::unique_ptr<NodeComponent>>& components() const { return components_; }

    NodeHandle<Node> handle() { return NodeHandle<Node>(this); }
    const std::shared_ptr<NodeLifeToken>& lifeToken() const { return life_; }

  protected:
    void visitChildren(Renderer& renderer, const Affine& world, bool negative);

  private:
    void adoptChild(std::unique_ptr<Node> child, int z);
    void markOrderDirty();

    struct Timer {
        TimerId id;
        double delay;
        double elapsed = 0;
        unsigned long long createdFrame;
        std::function<void()> fn;
        bool cancelled = false;
    };
    struct RunningAction {
        std::unique_ptr<Action> action;
        unsigned long long addedFrame;
        bool started = false;
        bool stopped = false;
    };

    std::shared_ptr<NodeLifeToken> life_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    mutable std::vector<Node*> drawOrder_;
    mutable bool orderDirty_ = true;
    unsigned long long arrival_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    bool ignoreAnchor_ = false;
    mutable Affine cachedToParent_;
    mutable bool transformDirty_ = true;

    bool visible_ = true;
    bool hitTestOnly_ = false;
    uint8_t opacity_ = 255;
    int z_ = 0;
    int tag_ = -1;
    std::string name_;

    std::vector<RunningAction> actions_;
    bool steppingActions_ = false;
    size_t steppingIndex_ = 0;
    std::vector<Timer> timers_;
    bool steppingTimers_ = false;
    std::vector<std::unique_ptr<NodeComponent>> components_;
};

template <class T>
NodeHandle<T>::NodeHandle(T* node) : node_(node) {
    if (node) life_ = node->lifeToken();
}

// Destroys every node removed during the frame; the scene runner calls it
// once a frame, after all call backs have run.
void destroyRemovedNodes();
// The frame counter that timers and actions use to tell "this frame" from the next.
unsigned long long currentFrame();
void setCurrentFrame(unsigned long long frame);
// While the runner advances actions, newly run actions wait for the next frame.
void setActionPhase(bool inPhase);

}  // namespace engine
