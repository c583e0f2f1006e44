#pragma once
// The headless window: the running scene painted by the software renderer,
// as the player would see it on a 768 × 1024 screen.

namespace engine {

struct Image;
class SceneRunner;

void paintWindow(SceneRunner& runner, Image& window);

}  // namespace engine
