/*
 * Sizes each new layer or scene to the visible area at construction; a later setVisibleSize leaves
 * nodes already built as they are.
 */
#include "engine/scene/Scene.h"

namespace engine {
namespace {
Size gVisible{768, 1024};

void makeFullScreen(Node& n) {
    n.setPositionIgnoresAnchor(true);
    n.setAnchor({0.5f, 0.5f});
    n.setContentSize(gVisible);
}
}  // namespace

Size visibleSize() {
    return gVisible;
}
void setVisibleSize(Size s) {
    gVisible = s;
}

Layer::Layer() {
    makeFullScreen(*this);
}
Scene::Scene() {
    makeFullScreen(*this);
}

}  // namespace engine
