// PNG files under the limits every texture is decoded with.

#include "engine/render/Png.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)engine::decodePng({data, size});
    return 0;
}
