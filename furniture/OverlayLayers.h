#pragma once
// Where the overlays of an activity screen are drawn. Everything a screen
// makes of its own (its items, their sparkles, bubbles, the tray) lies below
// kOverlayZ, so that nothing of it shows over a popup, the camera's shade or
// its photo, however late it was made.

namespace furniture {

// The shade and panel of a popup, and the camera's shade.
constexpr int kOverlayZ = 200;
// A popup's own sparkle, over its panel.
constexpr int kOverlayEffectZ = 210;
constexpr int kPhotoZ = 220;
constexpr int kFlashZ = 230;

}  // namespace furniture
