#pragma once
// Whole frames: a scene tree drawn onto a picture the size of the window or shot.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/BaseLayer.h"
#include "engine/render/DrawRecord.h"
#include "engine/render/Image.h"
#include "engine/render/RedrawTiles.h"
#include "engine/render/Renderer.h"

namespace engine {

class Node;

constexpr Color4B kFrameBlack{0, 0, 0, 255};

// The visible design area fitted exactly onto pxW × pxH pixels.
Image renderFrame(Node& root, int pxW, int pxH, Color4B clear = kFrameBlack);
// Reuses `frame`'s pixels (its size decides the resolution).
void renderFrameInto(Image& frame, Node& root, Color4B clear = kFrameBlack);
// Whether a texture still decoding holds up the frame, or is left out of it.
enum class PendingTextures { Wait, Skip };

// Whether a run of frames is worth drawing in two passes. Recording costs a
// tenth of a frame that nothing covers; a screen whose covers hid little is
// drawn straight, and tried in two passes again every so often, so that a
// popup opening over it is culled within half a second. Frames redrawn where
// they changed are recorded anyway: there it decides whether covers are
// looked for.
class CullingPolicy {
  public:
    bool cullNext();
    // What the last frame drawn in two passes spared, against the pixels it drew.
    void tried(int64_t hiddenPixels, int64_t framePixels);

  private:
    static constexpr int kStraightFrames = 30;
    int straightLeft_ = 0;
};

// What a frame drew: whether any pixel may have changed since the frame
// before, the fraction of the picture drawn again, and the boxes of the
// pixels drawn again (the whole picture when it was drawn whole, none when
// nothing changed), so that a window can show only those.
struct FrameResult {
    bool changed = true;
    double redrawn = 1.0;
    std::vector<PixelBox> boxes;
};

// The last frame drawn into a picture, so that the next draws only the tiles
// whose draws changed. The picture must hold what that frame drew: forget()
// when anything else has drawn into it; a picture of another size or place,
// or a design space of another size, is drawn whole.
class RedrawHistory {
  public:
    void forget() { known_ = false; }

  private:
    friend FrameResult renderFrameInto(Image&, const std::function<void(Renderer&)>&, Color4B,
                                       PendingTextures, CullingPolicy*, RedrawHistory*);
    bool known_ = false;
    const uint8_t* pixels_ = nullptr;
    int width_ = 0, height_ = 0;
    Color4B clear_;
    Affine worldToPixel_;  // the design space may change shape under the same picture
    uint64_t fingerprint_ = 0;
    // Every draw of the last frame and of this one, and those that may show,
    // when covers were looked for in both.
    std::vector<DrawRecord> last_, now_, lastShown_, nowShown_;
    bool lastCovers_ = false;
    RedrawTiles tiles_;
    // The last frame's draws before its first clip, and the base of its
    // steady first draws.
    std::vector<DrawRecord> lastLead_;
    bool leadChanged_ = false;  // whether the base's draws changed in the last frame
    size_t baseLength_ = 0;     // how many first draws the base takes
    int longerFor_ = 0;         // frames a longer lead has stood still
    BaseLayer base_;
};

// For callers that draw more than one tree, or overlays, through the renderer.
// Frames are drawn in two passes, leaving out what later draws cover, unless
// `culling` says a frame is not worth it. With `history`, only the tiles whose
// draws changed since the last frame are drawn, to the same pixels as drawing
// the whole frame; a frame where nothing changed draws nothing.
FrameResult renderFrameInto(Image& frame, const std::function<void(Renderer&)>& drawScene,
                            Color4B clear = kFrameBlack,
                            PendingTextures pending = PendingTextures::Wait,
                            CullingPolicy* culling = nullptr, RedrawHistory* history = nullptr);

}  // namespace engine
