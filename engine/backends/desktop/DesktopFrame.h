#pragma once
// One frame of the running scene as the player sees it, painted by the
// software renderer into an opaque picture of the window's design size.

#include <cstddef>  // Image.h uses size_t

#include "engine/render/Image.h"

namespace engine {

class SceneRunner;

void paintDesktopFrame(SceneRunner& runner, Image& frame);

}  // namespace engine
