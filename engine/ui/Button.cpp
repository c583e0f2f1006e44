/*
 * Turns raw touches into reports to one call back, while sharing the finger with the nearest
 * enclosing scroll view. Two flags follow a touch: claimed_ lasts from the accepted press to the
 * lift or cancel, while tracking_ ends sooner if cancelTouch is called. The scroll view goes on
 * hearing of a claimed touch after that, but the call back does not.
 */
#include "engine/ui/Button.h"

#include "engine/ui/VerticalScrollView.h"

namespace engine {
namespace {
VerticalScrollView* enclosingScrollView(const Node& n) {
    for (Node* p = n.parent(); p; p = p->parent())
        if (auto* s = dynamic_cast<VerticalScrollView*>(p)) return s;
    return nullptr;
}
}  // namespace

Button::Button(std::string_view image) : Sprite(image) {
    listenForTouches(
        *this,
        {[this](const Touch& t) { return onBegan(t); }, [this](const Touch& t) { onMoved(t); },
         [this](const Touch& t) { onEnded(t); }, [this](const Touch& t) { onCancelled(t); }},
        true);
}

bool Button::acceptsTouchAt(Vec2 world) const {
    for (const Node* n = this; n; n = n->parent()) {
        if (!n->visible()) return false;
        if (auto* b = dynamic_cast<const Button*>(n); b && !b->enabled()) return false;
        if (auto* s = dynamic_cast<const VerticalScrollView*>(n); s && !s->enabled()) return false;
    }
    return covers(world);
}

bool Button::covers(Vec2 world) const {
    for (const Node* n = parent(); n; n = n->parent())
        if (auto* s = dynamic_cast<const VerticalScrollView*>(n); s && !s->clipContains(world))
            return false;
    // boundingBox is in the parent's space, so the point is converted first; without a parent,
    // world serves as it is.
    Vec2 local = parent() ? parent()->toNodeSpace(world) : world;
    return boundingBox().contains(local);
}

void Button::report(TouchPhase phase) {
    if (callback_) callback_(*this, phase);
}

bool Button::onBegan(const Touch& t) {
    if (!acceptsTouchAt(t.location)) return false;
    tracking_ = true;
    claimed_ = true;
    if (auto* s = enclosingScrollView(*this)) s->childTouchBegan(t);
    report(TouchPhase::Began);
    return true;
}

void Button::onMoved(const Touch& t) {
    // Once cancelled by a scroll, the finger still drags the scroll view.
    if (!claimed_) return;
    if (auto* s = enclosingScrollView(*this)) {
        s->childTouchMoved(t, *this);
        // The scroll view may have called cancelTouch during the call above; no moved report may
        // follow that cancel.
        if (!tracking_) return;
    }
    report(TouchPhase::Moved);
}

void Button::onEnded(const Touch& t) {
    claimed_ = false;
    if (auto* s = enclosingScrollView(*this)) s->childTouchEnded();
    if (!tracking_) return;
    tracking_ = false;
    // A finger that slid off before lifting has changed its mind.
    report(covers(t.location) ? TouchPhase::Ended : TouchPhase::Cancelled);
}

void Button::onCancelled(const Touch&) {
    claimed_ = false;
    if (auto* s = enclosingScrollView(*this)) s->childTouchEnded();
    cancelTouch();
}

void Button::cancelTouch() {
    // With no tracked press this does nothing, so a touch is reported cancelled at most once.
    if (!tracking_) return;
    tracking_ = false;
    report(TouchPhase::Cancelled);
}

}  // namespace engine
