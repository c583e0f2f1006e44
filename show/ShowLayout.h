#pragma once
// Where everything of the show stage sits, in design units (768 × 1024, y
// up), and the stage's tables: the four backgrounds and the roll's zoom levels.

#include <array>

#include "engine/base/Math.h"

namespace show {

using engine::Vec2;

constexpr Vec2 kCentre{384, 512};

// Along the top edge: y is 855 × sy plus the unscaled I5Height.
constexpr float kTopRowY = 855;
constexpr float kHomeX = 55;  // the back button takes the home button's place
constexpr float kBgButtonX = 710;

constexpr Vec2 kShutterAt{385, 40};
constexpr Vec2 kCameraModeAt{111, 74};
constexpr Vec2 kZoomRollAt{50, 81};
// Where the touch follower waits while no finger is down.
constexpr Vec2 kFollowerParked{158000, 12000};

constexpr auto kBackgrounds = std::to_array<const char*>({
    "d_bg_1.png",
    "d_bg_2.png",
    "d_bg_3.png",
    "d_bg_4.png",
});
constexpr int kBackgroundCount = 4;
static_assert(kBackgrounds.size() == kBackgroundCount);

// The character's place at each level of the roll, scale times (sx, sy).
struct ZoomLevel {
    float scale;
    Vec2 at;
};
constexpr auto kZoomLevels = std::to_array<ZoomLevel>({
    {1.0f, {384, 512}},
    {1.15f, {384, 462}},
    {1.25f, {384, 412}},
    {1.35f, {384, 362}},
});
constexpr int kTopZoom = 3;
static_assert(kZoomLevels.size() == kTopZoom + 1);

constexpr auto kZoomRollFrames = std::to_array<const char*>({
    "d_cameraroll_1.png",
    "d_cameraroll_2.png",
    "d_cameraroll_3.png",
});
static_assert(kZoomRollFrames.size() == 3);

// The roll takes one step per press: two scalings of 0.2 s.
constexpr double kZoomStepSeconds = 0.2;
constexpr double kRollRevealSeconds = 0.5;

}  // namespace show
