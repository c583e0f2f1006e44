#pragma once
// Full-screen nodes. A layer covers the visible area: its position is its
// bottom-left corner and it scales and turns about its centre, so a vertical
// scale of 0.8 squashes the whole screen towards the middle. A scene is the
// root that the scene runner runs; screens are layers inside it.

#include "engine/scene/Node.h"

namespace engine {

// The visible area in design points; 768 × 1024 under exact fit.
Size visibleSize();
void setVisibleSize(Size s);

class Layer : public Node {
  public:
    Layer();
    const char* typeName() const override { return "Layer"; }
};

class Scene : public Node {
  public:
    Scene();
    const char* typeName() const override { return "Scene"; }
};

}  // namespace engine
