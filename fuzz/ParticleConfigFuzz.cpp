// A particle description read into its configuration.

#include "engine/fx/ParticleConfig.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (auto config = engine::parseParticleConfig(fuzzsupport::asText(data, size)))
        (void)config->emissionRate();
    return 0;
}
