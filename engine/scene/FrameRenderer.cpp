#include "engine/scene/FrameRenderer.h"

#include "engine/render/CoverCulling.h"
#include "engine/render/FrameThreads.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Scene.h"

namespace engine {

Image renderFrame(Node& root, int pxW, int pxH, Color4B clear) {
    Image frame(std::max(pxW, 0), std::max(pxH, 0));
    renderFrameInto(frame, root, clear);
    return frame;
}

void renderFrameInto(Image& frame, Node& root, Color4B clear) {
    renderFrameInto(
        frame, [&root](Renderer& r) { root.visit(r, Affine::identity()); }, clear);
}

bool CullingPolicy::cullNext() {
    if (straightLeft_ == 0) return true;
    --straightLeft_;
    return false;
}

void CullingPolicy::tried(int64_t hiddenPixels, int64_t framePixels) {
    // Worth it once the covers spare an eighth of a frame's worth of drawing.
    straightLeft_ = hiddenPixels * 8 >= framePixels ? 0 : kStraightFrames;
}

void renderFrameInto(Image& frame, const std::function<void(Renderer&)>& drawScene, Color4B clear,
                     PendingTextures pending, CullingPolicy* culling) {
    if (frame.empty()) return;
    SoftwareRenderer renderer(
        frame, SoftwareRenderer::designToPixels(visibleSize(), frame.width, frame.height));
    renderer.setSkipPending(pending == PendingTextures::Skip);
    // A large frame is drawn by several threads, each its own bands of rows,
    // always from a record of its draws.
    if (drawScene && frameThreads() > 1 &&
        int64_t(frame.width) * frame.height >= kLeastBandedPixels) {
        alertFrameThreads();
        CoverCulling record(renderer);
        drawScene(record);
        const int64_t hidden =
            record.drawRecordedInBands(frame, clear, pending == PendingTextures::Skip);
        if (culling) culling->tried(hidden, int64_t(frame.width) * frame.height);
        return;
    }
    renderer.clearFirst(clear);
    if (!drawScene) return;
    if (culling && !culling->cullNext()) return drawScene(renderer);
    CoverCulling twoPasses(renderer);
    drawScene(twoPasses);
    const int64_t hidden = twoPasses.drawRecorded();
    if (culling) culling->tried(hidden, int64_t(frame.width) * frame.height);
}

}  // namespace engine
