#pragma once
// The frame as its first draws leave it, kept while those draws stay the
// same: a screen whose backdrop and the layers on it stand still (or change
// only now and then) while a few sprites move over them copies the backdrop
// back where the sprites were instead of blending every layer of it again.
// It holds, on each tile it has drawn, the pixels of the clear and the first
// draws of the frame in order, which are the frame's own pixels there before
// the later draws; the tiles are the redraw's.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/DrawRecord.h"
#include "engine/render/Image.h"
#include "engine/render/RedrawTiles.h"

namespace engine {

class BaseLayer {
  public:
    // How many of a frame's first commands make its base: the draws before
    // any clip that are upright and stand where they stood in the last frame
    // (`lastLead`, what `leadOf` gave for it); their picture, opacity or tint
    // may have changed.
    static size_t steadyLead(std::span<const DrawRecord> now, std::span<const DrawRecord> lastLead);
    // The draws before the first clip.
    static std::span<const DrawRecord> leadOf(std::span<const DrawRecord> commands);

    // Takes the base of these draws over a frame of this size, cleared to
    // `clear`: tiles drawn under other draws, or another frame, are forgotten.
    void use(std::span<const DrawRecord> lead, int width, int height, Color4B clear,
             const Affine& worldToPixel);
    // Whether it is the base of these draws over such a frame.
    bool holds(std::span<const DrawRecord> lead, int width, int height, Color4B clear,
               const Affine& worldToPixel) const;

    // The tiles of `tiles` it does not hold yet; they count as held after.
    const RedrawTiles& takeMissing(const RedrawTiles& tiles);
    Image& image() { return image_; }

  private:
    std::vector<DrawRecord> lead_;
    Image image_;
    Color4B clear_;
    Affine worldToPixel_;
    std::vector<uint8_t> held_;  // a byte a tile, as RedrawTiles numbers them
    RedrawTiles missing_;
};

}  // namespace engine
