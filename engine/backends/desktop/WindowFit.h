#pragma once
// How the design space sits in a desktop window: the window takes the
// design's shape, and whatever size the player drags it to, the picture
// keeps that shape, centred between black bars.

#include "engine/base/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// The largest window of the design's shape inside a usable area of
// `usableW` × `usableH` pixels, leaving `margin` (a fraction of each side) free.
PixelRect windowSizeFor(Size design, int usableW, int usableH, float margin = 0.08f);

// The part of a `w` × `h` area that shows the picture.
PixelRect letterbox(Size design, int w, int h);

// A point in window pixels (from the top left) as a design point (from the
// bottom left, y up); `view` is the letterbox in the same pixels.
Vec2 windowToDesign(Vec2 windowPoint, const PixelRect& view, Size design);

}  // namespace engine
