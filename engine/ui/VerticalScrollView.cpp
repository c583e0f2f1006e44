/*
 * Keeps one number, the scroll offset, and places the inner node by it. The wheel, drags on the
 * bare view and drags handed on by the buttons inside all change that number, and placeInner()
 * then moves the node. A drag notes the finger's height and the offset at its start, and each
 * later move is worked out from those two, not from the move before.
 */
#include "engine/ui/VerticalScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"

namespace engine {

VerticalScrollView::VerticalScrollView(Size viewSize, Size innerSize) {
    setContentSize(viewSize);
    inner_ = makeChild<Node>();
    inner_->setName("scrollInner");
    inner_->setContentSize(innerSize);
    placeInner();
    listenForTouches(
        *this,
        {[this](const Touch& t) { return onBegan(t); }, [this](const Touch& t) { onMoved(t); },
         [this](const Touch&) { scrolling_ = false; }, [this](const Touch&) { scrolling_ = false; },
         [this](Vec2 at, float notches) { return onWheel(at, notches); }},
        true);
}

void VerticalScrollView::setViewSize(Size s) {
    setContentSize(s);
    // A taller view shortens the scroll range, so the offset is clamped before placing: an inner
    // height of 1000 allows 600 in a view of 400, but 300 in a view of 700.
    offset_ = std::clamp(offset_, 0.0f, maxScrollOffset());
    placeInner();
}

void VerticalScrollView::setInnerSize(Size s) {
    inner_->setContentSize(s);
    offset_ = std::clamp(offset_, 0.0f, maxScrollOffset());
    placeInner();
}

void VerticalScrollView::setEnabled(bool e) {
    enabled_ = e;
    if (!e) scrolling_ = false;
}

void VerticalScrollView::jumpToTop() {
    offset_ = 0;
    placeInner();
}

float VerticalScrollView::maxScrollOffset() const {
    // An inner area shorter than the view gives 0, which holds it at the top and keeps the clamps'
    // bounds in order.
    return std::max(0.0f, inner_->contentSize().height - contentSize().height);
}

void VerticalScrollView::placeInner() {
    // Offset 0 shows the top of the inner area at the top of the view.
    inner_->setPosition({0, contentSize().height - inner_->contentSize().height + offset_});
}

bool VerticalScrollView::clipContains(Vec2 world) const {
    Vec2 local = toNodeSpace(world);
    return Rect{0, 0, contentSize().width, contentSize().height}.contains(local);
}

void VerticalScrollView::visit(Renderer& renderer, const Affine& parentWorld) {
    // Leaving before pushClip() keeps the push and the pop paired.
    if (!visible()) return;
    Affine world = parentWorld * nodeToParent();
    renderer.pushClip(world.applyToRect({0, 0, contentSize().width, contentSize().height}));
    visitChildren(renderer, world, true);
    draw(renderer, world);
    visitChildren(renderer, world, false);
    renderer.popClip();
}

bool VerticalScrollView::onBegan(const Touch& t) {
    // A hidden ancestor leaves this node's own flag true, so the whole chain is checked.
    for (const Node* n = this; n; n = n->parent())
        if (!n->visible()) return false;
    if (!enabled_ || !clipContains(t.location)) return false;
    childTouchBegan(t);
    return true;
}

bool VerticalScrollView::onWheel(Vec2 at, float notches) {
    for (const Node* n = this; n; n = n->parent())
        if (!n->visible()) return false;
    // A list being dragged follows the finger, not the wheel.
    if (!enabled_ || scrolling_ || !clipContains(at)) return false;
    // Turning the wheel towards the player brings the lower items up, as on
    // every desktop list.
    offset_ = std::clamp(offset_ - notches * kWheelStep, 0.0f, maxScrollOffset());
    placeInner();
    return true;
}

void VerticalScrollView::onMoved(const Touch& t) {
    if (!enabled_) return;
    if (!scrolling_ && std::fabs(toNodeSpace(t.location).y - dragStartY_) >= kDragThreshold)
        scrolling_ = true;
    if (scrolling_) dragTo(t);
}

void VerticalScrollView::childTouchBegan(const Touch& t) {
    scrolling_ = false;
    dragStartY_ = toNodeSpace(t.location).y;
    dragStartOffset_ = offset_;
}

void VerticalScrollView::childTouchMoved(const Touch& t, Button& button) {
    if (!enabled_) return;
    if (!scrolling_ && std::fabs(toNodeSpace(t.location).y - dragStartY_) >= kDragThreshold) {
        scrolling_ = true;
        // Runs once per drag, as the threshold is crossed; after that the drag scrolls even if the
        // finger comes back near its start.
        button.cancelTouch();
    }
    if (scrolling_) dragTo(t);
}

void VerticalScrollView::childTouchEnded() {
    scrolling_ = false;
}

void VerticalScrollView::dragTo(const Touch& t) {
    // Dragging up brings the lower part of the inner area into view.
    float dy = toNodeSpace(t.location).y - dragStartY_;
    // With a range of 600, a drag from offset 590 that goes up 50 stops at 600, and the list moves
    // back only after the finger has returned 40.
    offset_ = std::clamp(dragStartOffset_ + dy, 0.0f, maxScrollOffset());
    placeInner();
}

}  // namespace engine
