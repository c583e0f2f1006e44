#include "engine/scene/FrameRenderer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/render/CoverCulling.h"
#include "engine/render/FrameThreads.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// A few pixels spread over the picture: a picture that no longer holds the
// last frame (drawn over, or another one at the same place) is drawn whole.
uint64_t fingerprintOf(const Image& frame) {
    const size_t pixels = frame.rgba.size() / 4, step = std::max<size_t>(1, pixels / 61);
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < pixels; i += step) {
        uint32_t v;
        std::memcpy(&v, frame.rgba.data() + i * 4, 4);
        h = (h ^ v) * 1099511628211ull;
    }
    return h;
}

FrameResult wholeFrame(const Image& frame) {
    return {true, 1.0, {PixelBox{0, 0, frame.width, frame.height}}};
}

// The marked tiles as boxes: each band's stretches, a box running on down
// while the bands below have a stretch of the very same columns.
void changedBoxes(const RedrawTiles& tiles, int height, std::vector<PixelBox>& out) {
    out.clear();
    std::vector<PixelBox> open, next;  // reaching the band's top, left to right
    for (int y = 0; y < height; y += RedrawTiles::kTile) {
        const int bottom = std::min(y + RedrawTiles::kTile, height);
        next.clear();
        size_t at = 0;
        for (const RedrawTiles::Stretch& s : tiles.stretchesOfRow(y)) {
            while (at < open.size() && open[at].x0 <= s.x0 &&
                   !(open[at].x0 == s.x0 && open[at].x1 == s.x1))
                out.push_back(open[at++]);
            if (at < open.size() && open[at].x0 == s.x0 && open[at].x1 == s.x1) {
                next.push_back({s.x0, open[at].y0, s.x1, bottom});
                ++at;
            } else {
                next.push_back({s.x0, y, s.x1, bottom});
            }
        }
        out.insert(out.end(), open.begin() + std::ptrdiff_t(at), open.end());
        std::swap(open, next);
    }
    out.insert(out.end(), open.begin(), open.end());
}

bool holds(const PixelBox& outer, const PixelBox& inner) {
    return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 &&
           outer.y1 >= inner.y1;
}

// The draws of the record that may show: one that a later opaque cover hides
// whole changes no pixel, and is left out of the comparison with the last
// frame, so that what moves behind a popup or a photo draws nothing again.
void keepVisibleDraws(const CoverCulling& recorded, std::vector<DrawRecord>& out) {
    out.clear();
    const std::vector<DrawRecord>& records = recorded.records();
    const std::vector<PixelBox>& covers = recorded.covers();
    const std::vector<size_t>& owners = recorded.coverRecords();
    size_t firstLater = 0;  // the first cover of a later record
    for (size_t i = 0; i < records.size(); ++i) {
        while (firstLater < owners.size() && owners[firstLater] <= i) ++firstLater;
        const DrawRecord& d = records[i];
        if (!d.draws()) continue;
        bool hidden = false;
        for (size_t k = firstLater; k < covers.size() && !hidden; ++k)
            hidden = holds(covers[k], d.reach);
        if (!hidden) out.push_back(d);
    }
}

}  // namespace

Image renderFrame(Node& root, int pxW, int pxH, Color4B clear) {
    Image frame(std::max(pxW, 0), std::max(pxH, 0));
    renderFrameInto(frame, root, clear);
    return frame;
}

void renderFrameInto(Image& frame, Node& root, Color4B clear) {
    renderFrameInto(
        frame, [&root](Renderer& r) { root.visit(r, Affine::identity()); }, clear);
}

// Frames a longer run of still first draws stands before the base takes it in.
constexpr int kFramesToGrowBase = 8;

bool CullingPolicy::cullNext() {
    if (straightLeft_ == 0) return true;
    --straightLeft_;
    return false;
}

void CullingPolicy::tried(int64_t hiddenPixels, int64_t framePixels) {
    // Worth it once the covers spare an eighth of a frame's worth of drawing.
    straightLeft_ = hiddenPixels * 8 >= framePixels ? 0 : kStraightFrames;
}

FrameResult renderFrameInto(Image& frame, const std::function<void(Renderer&)>& drawScene,
                            Color4B clear, PendingTextures pending, CullingPolicy* culling,
                            RedrawHistory* history) {
    if (frame.empty()) return {false, 0, {}};
    SoftwareRenderer renderer(
        frame, SoftwareRenderer::designToPixels(visibleSize(), frame.width, frame.height));
    renderer.setSkipPending(pending == PendingTextures::Skip);
    const int64_t framePixels = int64_t(frame.width) * frame.height;
    // A large frame, or a large part of one drawn again, is drawn by several
    // threads, each its own bands of rows, always from a record of its draws.
    const bool banded = frameThreads() > 1 && framePixels >= kLeastBandedPixels;
    if (!history && banded) {
        alertFrameThreads();
        if (!drawScene) {
            renderer.clearFirst(clear);
            return wholeFrame(frame);
        }
        CoverCulling record(renderer);
        drawScene(record);
        const int64_t hidden = record.drawRecordedInBands(frame, clear);
        if (culling) culling->tried(hidden, framePixels);
        return wholeFrame(frame);
    }
    if (!history) {
        renderer.clearFirst(clear);
        if (!drawScene) return wholeFrame(frame);
        if (culling && !culling->cullNext()) {
            drawScene(renderer);
            return wholeFrame(frame);
        }
        CoverCulling twoPasses(renderer);
        drawScene(twoPasses);
        const int64_t hidden = twoPasses.drawRecorded();
        if (culling) culling->tried(hidden, framePixels);
        return wholeFrame(frame);
    }

    // Every frame is recorded, to be compared with the last; covers are
    // looked for when the policy finds them worth it.
    const bool findCovers = !culling || culling->cullNext();
    CoverCulling recorded(renderer, findCovers);
    if (drawScene) drawScene(recorded);
    RedrawHistory& h = *history;
    h.now_.clear();
    for (const DrawRecord& d : recorded.records())
        if (d.draws()) h.now_.push_back(d);
    // Hidden draws can be told only in frames whose covers were looked for.
    if (findCovers) keepVisibleDraws(recorded, h.nowShown_);
    RedrawTiles& tiles = h.tiles_;
    tiles.reset(frame.width, frame.height);
    const bool known = h.known_ && h.pixels_ == frame.rgba.data() && h.width_ == frame.width &&
                       h.height_ == frame.height && h.clear_ == clear &&
                       h.worldToPixel_ == renderer.worldToPixel() &&
                       h.fingerprint_ == fingerprintOf(frame);
    if (known)
        markChangedDraws(findCovers && h.lastCovers_ ? h.lastShown_ : h.last_,
                         findCovers && h.lastCovers_ ? h.nowShown_ : h.now_, tiles);
    else
        tiles.markAll();
    tiles.seal();
    std::swap(h.last_, h.now_);
    // The first draws that stay where they were come from the base; a frame
    // of other draws (or another picture) starts it again.
    const std::span<const DrawRecord> lead = BaseLayer::leadOf(recorded.records());
    // The base keeps its length while its draws stand still: a draw after
    // them that rests for a frame or two now and then (a swinging button at
    // the end of its swing) would otherwise start the base again each time.
    // It grows once the longer lead has stood a while.
    size_t steady = known ? BaseLayer::steadyLead(lead, h.lastLead_) : 0;
    if (steady > h.baseLength_ && h.baseLength_ > 0 && ++h.longerFor_ < kFramesToGrowBase)
        steady = h.baseLength_;
    else
        h.longerFor_ = 0;
    h.baseLength_ = steady;
    // A base whose draws changed since the last frame is drawn again where
    // the frame is, and copied from: worth it when they then hold a while
    // (a layer stepping now and then), not while they change every frame (a
    // fade), which then draws straight.
    const bool leadChanged =
        steady > 0 && !std::equal(lead.begin(), lead.begin() + std::ptrdiff_t(steady),
                                  h.lastLead_.begin(), sameDraw);
    const bool overBase =
        steady > 0 &&
        (!h.leadChanged_ || h.base_.holds(lead.first(steady), frame.width, frame.height, clear,
                                          renderer.worldToPixel()));
    h.leadChanged_ = leadChanged;
    h.lastLead_.assign(lead.begin(), lead.end());
    std::swap(h.lastShown_, h.nowShown_);
    h.lastCovers_ = findCovers;
    FrameResult result{!tiles.none(), double(tiles.markedPixels()) / double(framePixels), {}};
    if (tiles.none()) return result;
    if (tiles.all())
        result.boxes.push_back({0, 0, frame.width, frame.height});
    else
        changedBoxes(tiles, frame.height, result.boxes);

    int64_t hidden = 0;
    if (overBase)
        h.base_.use(lead.first(steady), frame.width, frame.height, clear, renderer.worldToPixel());
    if (banded && tiles.markedPixels() >= kLeastBandedPixels) {
        // Woken now, the threads are up by the time the bands are ready.
        alertFrameThreads();
        hidden = recorded.drawRecordedInBands(frame, clear, tiles.all() ? nullptr : &tiles,
                                              overBase ? &h.base_ : nullptr, steady);
    } else if (overBase) {
        hidden = recorded.drawRecordedOver(h.base_, steady, clear, tiles.all() ? nullptr : &tiles);
    } else {
        renderer.clearFirst(clear);
        hidden = recorded.drawRecorded(tiles.all() ? nullptr : &tiles);
    }
    if (culling && findCovers) culling->tried(hidden, tiles.markedPixels());
    h.known_ = true;
    h.pixels_ = frame.rgba.data();
    h.width_ = frame.width;
    h.height_ = frame.height;
    h.clear_ = clear;
    h.worldToPixel_ = renderer.worldToPixel();
    h.fingerprint_ = fingerprintOf(frame);
    return result;
}

}  // namespace engine
