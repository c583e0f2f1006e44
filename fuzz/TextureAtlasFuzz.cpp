// A texture atlas's text, its pages loaded from the fixtures, and every
// region's mapping onto a quad.

#include "engine/fx/TextureAtlas.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::startInput();
    auto atlas = engine::parseAtlas(fuzzsupport::asText(data, size));
    if (!atlas) return 0;
    engine::loadAtlasPages(*atlas);
    for (const engine::AtlasRegion& region : atlas->regions) {
        (void)engine::regionTexelsToQuad(region, region.originalWidth, region.originalHeight);
        (void)atlas->find(region.name);
    }
    return 0;
}
