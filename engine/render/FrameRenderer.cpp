/*
 * Both tree overloads end in the callback one, which records the scene's draws first and then
 * replays them into the picture, skipping pixels that later opaque draws hide.
 */
#include "engine/render/FrameRenderer.h"

#include "engine/render/CoverCulling.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Scene.h"

namespace engine {

Image renderFrame(Node& root, int pxW, int pxH, Color4B clear) {
    // A negative size would wrap to a huge one in the buffer's size_t product; as zero, the frame
    // comes back empty and undrawn.
    Image frame(std::max(pxW, 0), std::max(pxH, 0));
    renderFrameInto(frame, root, clear);
    return frame;
}

void renderFrameInto(Image& frame, Node& root, Color4B clear) {
    renderFrameInto(
        frame, [&root](Renderer& r) { root.visit(r, Affine::identity()); }, clear);
}

void renderFrameInto(Image& frame, const std::function<void(Renderer&)>& drawScene, Color4B clear,
                     PendingTextures pending) {
    if (frame.empty()) return;
    SoftwareRenderer renderer(
        frame, SoftwareRenderer::designToPixels(visibleSize(), frame.width, frame.height));
    renderer.setSkipPending(pending == PendingTextures::Skip);
    renderer.clearFirst(clear);
    if (!drawScene) return;
    CoverCulling culling(renderer);
    drawScene(culling);
    // The records point at their textures, so whatever drawScene drew must still be alive here.
    culling.drawRecorded();
}

}  // namespace engine
