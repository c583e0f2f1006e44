#pragma once
// A vertical scroll view: a view of fixed size onto a taller inner area,
// clipped to the view, scrolled by dragging or by the mouse wheel over it,
// without bounce or scroll bar.
// Buttons inside hand their touches on, so that a drag that scrolls cancels
// the button under the finger.

#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

namespace engine {

class Button;

class VerticalScrollView : public Node {
  public:
    VerticalScrollView(Size viewSize, Size innerSize);
    const char* typeName() const override { return "ScrollView"; }

    // Children that scroll go here.
    Node& inner() { return *inner_; }
    void setViewSize(Size s);
    void setInnerSize(Size s);
    Size innerSize() const { return inner_->contentSize(); }
    // Disabling also disables every button inside.
    void setEnabled(bool e);
    bool enabled() const { return enabled_; }
    void jumpToTop();
    // How far the inner area has scrolled down from its top, in points.
    float scrollOffset() const { return offset_; }
    float maxScrollOffset() const;
    // Whether a design-space point lies inside the view's clip.
    bool clipContains(Vec2 world) const;

    void visit(Renderer& renderer, const Affine& parentWorld) override;

    // From the buttons inside.
    void childTouchBegan(const Touch& t);
    void childTouchMoved(const Touch& t, Button& button);
    void childTouchEnded();

    // A finger must travel this far before a drag scrolls rather than presses.
    static constexpr float kDragThreshold = 10.0f;
    // How far one notch of the mouse wheel scrolls, in points.
    static constexpr float kWheelStep = 80.0f;

  private:
    bool onBegan(const Touch& t);
    void onMoved(const Touch& t);
    void dragTo(const Touch& t);
    bool onWheel(Vec2 at, float notches);
    void placeInner();

    Node* inner_ = nullptr;
    bool enabled_ = true;
    bool scrolling_ = false;
    float offset_ = 0;
    float dragStartOffset_ = 0;
    float dragStartY_ = 0;
};

}  // namespace engine
