#include "engine/app/TextureWorkers.h"

#include "engine/base/BackgroundJobs.h"
#include "engine/render/TextureCache.h"

namespace engine {

void decodeTexturesOnWorkers() {
    // One thread: on two cores a second decodes a screen no sooner and takes
    // the time the frames need. A picture read before its turn is decoded by
    // its reader, so none waits behind the others.
    static BackgroundJobs decoders;
    textureCache().decodeElsewhere([](std::function<void()> job) {
        decoders.submit([job = std::move(job)] {
            job();
            return BackgroundJobs::Then{};
        });
    });
}

}  // namespace engine
