// A particle emitter built from a description in memory, advanced over a
// short and a long stretch of time and drawn after each.

#include "engine/fx/ParticleEmitter.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::startInput();
    engine::Node root;
    auto* emitter = root.addChild(
        engine::ParticleEmitter::fromMemory(fuzzsupport::asText(data, size), "fuzz.plist", 1));
    // A frame, a stall, and long enough for the furthest particles of a file at the caps.
    for (double dt : {1.0 / 60, 0.5, 40.0}) {
        emitter->advance(dt);
        fuzzsupport::drawSmall(root);
    }
    return 0;
}
