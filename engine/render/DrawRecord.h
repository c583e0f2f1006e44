#pragma once
// A frame's draws as recorded while its tree is visited: what each draws,
// under which clip, and the pixels it can change. Two frames' records,
// compared, say which tiles of the window must be drawn again.

#include <cstdint>
#include <span>

#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRenderer.h"

namespace engine {

class RedrawTiles;

struct DrawRecord {
    enum class Kind : uint8_t { Texture, Fill, PushClip, PopClip };
    Kind kind = Kind::Texture;
    const Texture* tex = nullptr;
    // The texture's content version when recorded: a change of its pixels
    // (a render target drawn into, a picture arriving) is a different draw.
    uint64_t version = 0;
    PixelRect src;
    Affine texelToWorld;
    DrawStyle style;
    Rect world;
    Color4B colour;
    PixelBox clip;   // in target pixels, as it stood at the draw
    PixelBox reach;  // the pixels the draw can change; empty when none
    // A turned draw changes only pixels inside its quad (target pixels, in
    // order around it), much less than the box around it.
    bool turned = false;
    Vec2 quad[4];

    bool draws() const { return (kind == Kind::Texture || kind == Kind::Fill) && !reach.empty(); }
};

// Whether two draws give the same pixels over the same pixels before them:
// the same picture at the same version, placement, style and clip, bit for bit.
bool sameDraw(const DrawRecord& a, const DrawRecord& b);

// Marks the tiles where the draws of `now` may give other pixels than those of
// `last`: each draw of either that the other frame does not have, in the same
// order among the draws kept. A tile that no such draw meets sees the same
// draws in the same order, so its pixels are those of the last frame. Both
// hold only records that draw (`draws()`).
void markChangedDraws(std::span<const DrawRecord> last, std::span<const DrawRecord> now,
                      RedrawTiles& tiles);

}  // namespace engine
