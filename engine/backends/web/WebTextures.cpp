#include "engine/backends/web/WebTextures.h"

#include "engine/backends/web/WebLoop.h"
#include "engine/base/BackgroundJobs.h"
#include "engine/render/TextureCache.h"

namespace engine {

void decodeTexturesOnWorkers() {
    if (webManualClock()) return;
    // One thread: a second decodes no sooner on a busy machine and takes
    // more of the time the page's own frames need. A picture read before its
    // turn is decoded by its reader, so none waits behind the others.
    static BackgroundJobs decoders;
    textureCache().decodeElsewhere([](std::function<void()> job) {
        decoders.submit([job = std::move(job)] {
            job();
            return BackgroundJobs::Then{};
        });
    });
}

}  // namespace engine
