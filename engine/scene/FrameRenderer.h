#pragma once
// Whole frames: a scene tree drawn onto a picture the size of the window or shot.

#include <cstdint>
#include <functional>

#include "engine/base/Color.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace engine {

class Node;

constexpr Color4B kFrameBlack{0, 0, 0, 255};

// The visible design area fitted exactly onto pxW × pxH pixels.
Image renderFrame(Node& root, int pxW, int pxH, Color4B clear = kFrameBlack);
// Reuses `frame`'s pixels (its size decides the resolution).
void renderFrameInto(Image& frame, Node& root, Color4B clear = kFrameBlack);
// Whether a texture still decoding holds up the frame, or is left out of it.
enum class PendingTextures { Wait, Skip };

// Whether a run of frames is worth drawing in two passes. Recording costs a
// tenth of a frame that nothing covers; a screen whose covers hid little is
// drawn straight, and tried in two passes again every so often, so that a
// popup opening over it is culled within half a second.
class CullingPolicy {
  public:
    bool cullNext();
    // What the last frame drawn in two passes spared, against its size.
    void tried(int64_t hiddenPixels, int64_t framePixels);

  private:
    static constexpr int kStraightFrames = 30;
    int straightLeft_ = 0;
};

// For callers that draw more than one tree, or overlays, through the renderer.
// Frames are drawn in two passes, leaving out what later draws cover, unless
// `culling` says a frame is not worth it.
void renderFrameInto(Image& frame, const std::function<void(Renderer&)>& drawScene,
                     Color4B clear = kFrameBlack, PendingTextures pending = PendingTextures::Wait,
                     CullingPolicy* culling = nullptr);

}  // namespace engine
