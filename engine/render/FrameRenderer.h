#pragma once
// Whole frames: a scene tree drawn onto a picture the size of the window or shot.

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

// For callers that draw more than one tree, or overlays, through the renderer.
void renderFrameInto(Image& frame, const std::function<void(Renderer&)>& drawScene,
                     Color4B clear = kFrameBlack, PendingTextures pending = PendingTextures::Wait);

}  // namespace engine
