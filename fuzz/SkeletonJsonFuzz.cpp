// A skeleton's ".json" file read and posed through its first animations.

#include "engine/fx/Skeleton.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto parsed = engine::parseSkeletonJson(fuzzsupport::asText(data, size), 1.0f);
    if (!parsed) return 0;
    auto shared = std::make_shared<const engine::SkeletonData>(std::move(*parsed));
    engine::Skeleton skeleton(shared);
    skeleton.setTime(0);
    // A few animations at a few times keep the work of one input bounded.
    int left = 4;
    for (const auto& [name, animation] : shared->animations) {
        if (left-- == 0) break;
        skeleton.setAnimation(name, true);
        for (double t : {0.0, 0.25, double(animation.duration) * 0.5, double(animation.duration),
                         double(animation.duration) + 1.0})
            skeleton.setTime(t);
        skeleton.advance(1.0 / 60);
    }
    return 0;
}
