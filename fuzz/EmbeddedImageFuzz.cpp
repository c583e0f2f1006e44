// A picture carried inside a particle file: base64, then gzip or zlib, then PNG.

#include "engine/fx/EmbeddedImage.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)engine::decodeEmbeddedImage(fuzzsupport::asText(data, size));
    return 0;
}
