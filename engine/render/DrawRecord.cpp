#include "engine/render/DrawRecord.h"

#include <cstring>

#include "engine/render/RedrawTiles.h"

namespace engine {

namespace {

// Floats bit for bit: a placement that rounds alike but differs in its last
// bit may still sample differently.
bool sameBits(const Affine& a, const Affine& b) {
    return std::memcmp(&a, &b, sizeof(Affine)) == 0;
}
bool sameBits(const Rect& a, const Rect& b) {
    const float fa[4] = {a.origin.x, a.origin.y, a.size.width, a.size.height};
    const float fb[4] = {b.origin.x, b.origin.y, b.size.width, b.size.height};
    return std::memcmp(fa, fb, sizeof fa) == 0;
}
// How far ahead a draw that appeared or went is looked for before the two
// draws at hand are both taken as changed.
constexpr size_t kLookAhead = 8;

void mark(RedrawTiles& tiles, const DrawRecord& d) {
    if (d.turned)
        tiles.markQuad(d.quad, d.reach);
    else
        tiles.mark(d.reach);
}

}  // namespace

bool sameDraw(const DrawRecord& a, const DrawRecord& b) {
    if (a.kind != b.kind || a.reach != b.reach || a.clip != b.clip) return false;
    if (a.kind == DrawRecord::Kind::Fill) return sameBits(a.world, b.world) && a.colour == b.colour;
    return a.tex == b.tex && a.version == b.version && a.src == b.src &&
           sameBits(a.texelToWorld, b.texelToWorld) && a.style.opacity == b.style.opacity &&
           a.style.tint == b.style.tint && a.style.blend == b.style.blend;
}

void markChangedDraws(std::span<const DrawRecord> last, std::span<const DrawRecord> now,
                      RedrawTiles& tiles) {
    // A greedy match in order: any matching that keeps the order of both
    // frames marks enough, a closer one only marks less.
    size_t i = 0, j = 0;
    while (i < last.size() && j < now.size()) {
        if (sameDraw(last[i], now[j])) {
            ++i, ++j;
            continue;
        }
        // A draw that went (the last frame's draw is found a little later in
        // this one's) or came (this frame's is found later in the last's).
        size_t went = 0, came = 0;
        for (size_t n = 1; n <= kLookAhead && !went && !came; ++n) {
            if (i + n < last.size() && sameDraw(last[i + n], now[j])) went = i + n;
            if (!went && j + n < now.size() && sameDraw(last[i], now[j + n])) came = j + n;
        }
        if (went) {
            while (i < went) mark(tiles, last[i++]);
        } else if (came) {
            while (j < came) mark(tiles, now[j++]);
        } else {
            mark(tiles, last[i++]);
            mark(tiles, now[j++]);
        }
    }
    while (i < last.size()) mark(tiles, last[i++]);
    while (j < now.size()) mark(tiles, now[j++]);
}

}  // namespace engine
