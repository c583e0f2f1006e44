/*
 * Paints the runner's current frame into the given image through renderFrameInto, without ticking
 * the game itself.
 */
#include "engine/backends/headless/WindowPainter.h"

#include "engine/app/SceneRunner.h"
#include "engine/render/FrameRenderer.h"

namespace engine {

void paintWindow(SceneRunner& runner, Image& window) {
    renderFrameInto(window, [&runner](Renderer& renderer) { runner.drawFrame(renderer); });
}

}  // namespace engine
