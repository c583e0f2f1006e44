/*
 * Keeps an image of a frame's leading draws, with a flag per tile for what it already holds. The
 * static functions pick the lead, use ties the image to it, and takeMissing names the tiles still
 * to be drawn into it. Call use first, since it sizes the flags.
 */
#include "engine/render/BaseLayer.h"

#include <algorithm>

namespace engine {

namespace {

bool drawing(const DrawRecord& d) {
    return d.kind == DrawRecord::Kind::Texture || d.kind == DrawRecord::Kind::Fill;
}

}  // namespace

std::span<const DrawRecord> BaseLayer::leadOf(std::span<const DrawRecord> commands) {
    size_t n = 0;
    while (n < commands.size() && drawing(commands[n])) ++n;
    return commands.first(n);
}

size_t BaseLayer::steadyLead(std::span<const DrawRecord> now,
                             std::span<const DrawRecord> lastLead) {
    // A draw that stays where it was (its picture, opacity or tint may
    // change) keeps the base worth having: it is drawn into it again only
    // when it changes. One that moves or turns ends the base.
    size_t n = 0;
    while (n < now.size() && n < lastLead.size() && drawing(now[n])) {
        const DrawRecord &a = now[n], &b = lastLead[n];
        if (a.kind != b.kind || a.turned || b.turned || a.reach != b.reach || a.clip != b.clip)
            break;
        ++n;
    }
    // Counting stops at the first mismatch: if only draw 2 of five moved, the result is 2.
    return n;
}

bool BaseLayer::holds(std::span<const DrawRecord> lead, int width, int height, Color4B clear,
                      const Affine& worldToPixel) const {
    // The size check must precede std::equal, which reads lead_ for lead's full length.
    return image_.width == width && image_.height == height && clear_ == clear &&
           worldToPixel_ == worldToPixel && lead_.size() == lead.size() &&
           std::equal(lead.begin(), lead.end(), lead_.begin(), sameDraw);
}

void BaseLayer::use(std::span<const DrawRecord> lead, int width, int height, Color4B clear,
                    const Affine& worldToPixel) {
    if (holds(lead, width, height, clear, worldToPixel)) return;
    if (image_.width != width || image_.height != height) image_ = Image(width, height);
    lead_.assign(lead.begin(), lead.end());
    clear_ = clear;
    worldToPixel_ = worldToPixel;
    missing_.reset(width, height);
    // A reused image keeps its old pixels, so clearing the flags makes takeMissing report those
    // tiles again.
    held_.assign(missing_.tileCount(), 0);
}

const RedrawTiles& BaseLayer::takeMissing(const RedrawTiles& tiles) {
    missing_.reset(image_.width, image_.height);
    for (size_t i = 0; i < held_.size() && i < tiles.tileCount(); ++i)
        if (tiles.tileMarked(i) && !held_[i]) {
            missing_.markTile(i);
            // Flagged before being drawn, so the caller must draw each returned tile: asking again
            // yields none.
            held_[i] = 1;
        }
    missing_.seal();
    return missing_;
}

}  // namespace engine
