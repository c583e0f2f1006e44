#pragma once
// What of a texture is opaque, asked by the software renderer to copy opaque
// stretches outright and to leave out what later draws cover.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/render/ResampleCache.h"
#include "engine/render/Texture.h"

namespace engine::raster {

// What of a texture is opaque, worked out once per change of the texture and
// kept with it.
struct OpacityMemo : Texture::BackendData {
    uint64_t version = 0;
    std::optional<bool> whole;                                 // every texel opaque
    std::vector<std::pair<PixelRect, bool>> opaqueWindows;     // whether each is
    std::vector<std::pair<PixelRect, PixelRect>> opaqueCores;  // each window's
    // Each row's longest run of opaque texels and whether every texel is the
    // same (a dimming overlay), once the texture has been drawn twice at one
    // version: a render target redrawn between its draws would pay the scan
    // for nothing.
    std::vector<Texture::RowSpan> runs;
    bool uniform = false;
    int draws = 0;
    resample::WindowRows resampled;
};

// The texture's memo, emptied when the texture has changed since.
OpacityMemo& opacityMemo(const Texture& tex);
bool isWhollyOpaque(const Texture& tex);
bool isOpaqueWithin(const Texture& tex, const PixelRect& window);
// A large rectangle of opaque texels in the window, or an empty one.
PixelRect opaqueCore(const Texture& tex, const PixelRect& window);
// The memo with its runs, or null while the texture has not earned them.
OpacityMemo* scannedMemo(const Texture& tex);
// The memo with its runs as they are, changing nothing (for threads that
// draw bands of one frame at once): null unless scannedMemo gave it already.
OpacityMemo* knownMemo(const Texture& tex);

// The smallest span holding both; a clear span holds nothing.
inline Texture::RowSpan unite(Texture::RowSpan a, Texture::RowSpan b) {
    if (a.begin >= a.end) return b;
    if (b.begin >= b.end) return a;
    return {std::min(a.begin, b.begin), std::max(a.end, b.end)};
}

}  // namespace engine::raster
