/*
 * Fits the visible design area to the image's own pixel size and has the runner draw through a
 * renderer made for this call.
 */
#include "engine/backends/desktop/DesktopFrame.h"

#include "engine/app/SceneRunner.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Scene.h"

namespace engine {

void paintDesktopFrame(SceneRunner& runner, Image& frame) {
    SoftwareRenderer renderer(
        frame, SoftwareRenderer::designToPixels(visibleSize(), frame.width, frame.height));
    runner.drawFrame(renderer);
}

}  // namespace engine
