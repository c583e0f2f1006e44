#pragma once
// How many of the output's pixels a design point spans: 1 on a 768 × 1024
// frame, 2 on a tablet's 1536 × 2048. Game code never sees it; the frame,
// render targets and the texture cache follow it.

namespace engine {

constexpr float kMostPixelScale = 8;

float pixelScale();
// Clamped to [1, kMostPixelScale]; not a number counts as 1. Set by the
// backend before the first scene, as it learns its output's size.
void setPixelScale(float scale);

// The picture set made for a scale: the least of 1, 2 and 3 at or above it
// (3 for any larger scale).
int pictureSetFor(float scale);

// Pixels of `points` at the scale, whole: a render target's size.
int pixelsFor(float points, float scale);

}  // namespace engine
