// The particle files' XML property list, and the number reader behind it.

#include "engine/fx/PropertyList.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzzsupport::asText(data, size);
    if (auto list = engine::parsePropertyList(text)) {
        for (const char* key : {"maxParticles", "duration", "textureImageData", "angle", ""}) {
            (void)list->number(key, -1);
            (void)list->text(key);
        }
    }
    (void)engine::parseFiniteNumber(text, 1e9);
    return 0;
}
