#pragma once
// Queues what the backend reports and hands it to the running scene's
// listeners at the start of each frame.

#include <deque>
#include <vector>

#include "engine/input/Touch.h"

namespace engine {

class InputDispatcher {
  public:
    // From the backend, at any time between frames.
    void touchDown(Vec2 at);
    void touchMove(Vec2 at);
    void touchUp(Vec2 at);
    void touchCancel();
    void keyReleased(Key key);
    void wheel(Vec2 at, float notches);

    // Delivers queued input to `scene`; with `accept` false (during a fade)
    // the input is dropped, and a touch in progress is cancelled; with
    // `acceptKeys` false only the keys are dropped.
    void deliver(Node* scene, bool accept, bool acceptKeys = true);
    // Ends a touch in progress on `root`'s listeners with a cancel, as when
    // the input moves to another tree (a panel over the scene comes or goes).
    void cancelTouch(Node* root);
    bool touchInProgress() const { return down_; }

  private:
    enum class Kind { Down, Move, Up, Cancel, KeyUp, Wheel };
    struct Event {
        Kind kind;
        Vec2 at;
        Key key = Key::Back;
        float notches = 0;
    };
    struct Claim {
        NodeHandle<Node> node;
        const TouchListener* listener;
    };

    void began(Node& scene, Vec2 at);
    void turnWheel(Node& scene, Vec2 at, float notches);
    void forward(Node& scene, Kind kind, Vec2 at);
    void cancelClaims(Node* scene);
    static const TouchListener* liveListener(const Claim& c, const Node& scene);
    static std::vector<Claim> touchListenersTopFirst(Node& scene);

    std::deque<Event> queue_;
    std::vector<Claim> claims_;
    Touch touch_;
    bool down_ = false;
};

}  // namespace engine
