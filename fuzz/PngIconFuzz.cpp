// PNG files under the limits of the downloaded promotion icon.

#include "engine/render/Png.h"
#include "fuzz/FuzzSupport.h"
#include "platform/CrossPromotionIcon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)engine::decodePng({data, size}, platform::promotionIconLimits());
    return 0;
}
