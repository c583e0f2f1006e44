#pragma once
// A button of one image. It takes a touch only when the touch is inside its
// box, it and all its ancestors are visible and enabled, and the point lies
// inside the clip of every enclosing scroll view; it then reports began and
// moved to its call back, and at the lift ended when the finger is lifted
// inside it (its box, within the clip) or cancelled when it is not.

#include <functional>
#include <string_view>

#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"

namespace engine {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class Button : public Sprite {
  public:
    using Callback = std::function<void(Button&, TouchPhase)>;

    explicit Button(std::string_view image);
    void setCallback(Callback cb) { callback_ = std::move(cb); }
    void setEnabled(bool e) { enabled_ = e; }
    bool enabled() const { return enabled_; }
    const char* typeName() const override { return "Button"; }

    // Whether a touch at this design-space point would be taken now.
    bool acceptsTouchAt(Vec2 world) const;
    // Whether a design-space point lies inside the box, within every enclosing clip.
    bool covers(Vec2 world) const;
    // Ends the touch in progress with a cancel (a scroll view started scrolling).
    void cancelTouch();
    bool tracking() const { return tracking_; }

  private:
    bool onBegan(const Touch& t);
    void onMoved(const Touch& t);
    void onEnded(const Touch& t);
    void onCancelled(const Touch& t);
    void report(TouchPhase phase);

    Callback callback_;
    bool enabled_ = true;
    bool tracking_ = false;
    bool claimed_ = false;
};

}  // namespace engine
