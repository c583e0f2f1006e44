#pragma once
// A quiet line for grown-ups: a small picture of words that fades in over
// whatever is on screen, stays long enough to be read, fades out and goes.
// It takes no touches and hides nothing the child plays with. The window and
// the browser page show the same piece; each caller picks the words.

#include <string>

#include "engine/base/Math.h"
#include "engine/scene/NodeHandle.h"
#include "engine/scene/Sprite.h"

namespace engine {

class Node;

struct QuietNoticeTiming {
    double fadeInSeconds = 0.6;
    double readSeconds = 8.0;
    double fadeOutSeconds = 1.0;
    // Not quite opaque: it sits on the scene rather than over it.
    uint8_t opacity = 230;
};

// Adds the notice to `parent` at `at` (the parent's space), above its other
// children; it removes itself once faded out.
NodeHandle<Sprite> showQuietNotice(Node& parent, const std::string& picture, Vec2 at,
                                   const std::string& name, const QuietNoticeTiming& timing = {});

}  // namespace engine
