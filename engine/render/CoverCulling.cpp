#include "engine/render/CoverCulling.h"

#include <span>

#include "engine/render/RedrawTiles.h"

namespace engine {

namespace {

// Covers smaller than this, or narrower, hide too little to pay for the rows
// cut around them.
constexpr int64_t kLeastCoverPixels = 128 * 64;
constexpr int kLeastCoverWidth = 96;

}  // namespace

void CoverCulling::drawTexture(const Texture& tex, const PixelRect& src, const Affine& texelToWorld,
                               const DrawStyle& style) {
    // Asked now, under the clip as it stands at this draw; the backdrop has
    // nothing under it to hide.
    if (auto cover = drawn_ && findCovers_
                         ? out_.opaqueCover(tex, src, texelToWorld, style, kLeastCoverPixels)
                         : std::nullopt;
        cover && cover->x1 - cover->x0 >= kLeastCoverWidth) {
        covers_.push_back(*cover);
        coverOf_.push_back(commands_.size());
    }
    drawn_ = true;
    // The reach first: it takes in a picture that has just arrived, whose
    // version then counts.
    const PixelBox reach = out_.reach(tex, src, texelToWorld, style);
    commands_.push_back({.kind = Kind::Texture,
                         .tex = &tex,
                         .version = tex.version(),
                         .src = src,
                         .texelToWorld = texelToWorld,
                         .style = style,
                         .clip = out_.clip(),
                         .reach = reach});
    const Affine toPixel = out_.worldToPixel() * texelToWorld;
    if (toPixel.b != 0 || toPixel.c != 0) {
        DrawRecord& d = commands_.back();
        const float w = float(src.w), h = float(src.h);
        d.turned = true;
        d.quad[0] = toPixel.apply({0, 0});
        d.quad[1] = toPixel.apply({w, 0});
        d.quad[2] = toPixel.apply({w, h});
        d.quad[3] = toPixel.apply({0, h});
    }
}

void CoverCulling::fillRect(const Rect& world, Color4B colour) {
    drawn_ = true;
    commands_.push_back({.kind = Kind::Fill,
                         .world = world,
                         .colour = colour,
                         .clip = out_.clip(),
                         .reach = out_.reachOfFill(world, colour)});
}

void CoverCulling::pushClip(const Rect& world) {
    out_.pushClip(world);
    commands_.push_back({.kind = Kind::PushClip, .world = world});
}

void CoverCulling::popClip() {
    out_.popClip();
    commands_.push_back({.kind = Kind::PopClip});
}

int64_t CoverCulling::drawRecorded(const RedrawTiles* only) {
    out_.drawOnly(only);
    size_t firstLater = 0;  // the first cover of a later command
    for (size_t i = 0; i < commands_.size(); ++i) {
        while (firstLater < coverOf_.size() && coverOf_[firstLater] <= i) ++firstLater;
        const DrawRecord& c = commands_[i];
        // A draw that could change nothing when recorded (a picture still
        // decoding) stays out, so that the frame is the one its record says.
        if ((c.kind == Kind::Texture || c.kind == Kind::Fill) &&
            (c.reach.empty() || (only && !only->meets(c.reach))))
            continue;
        out_.hideCovered(std::span<const PixelBox>(covers_).subspan(firstLater));
        switch (c.kind) {
            case Kind::Texture:
                out_.drawTexture(*c.tex, c.src, c.texelToWorld, c.style);
                break;
            case Kind::Fill:
                out_.fillRect(c.world, c.colour);
                break;
            case Kind::PushClip:
                out_.pushClip(c.world);
                break;
            case Kind::PopClip:
                out_.popClip();
                break;
        }
    }
    out_.hideCovered({});
    // A clear that no draw came to take the place of, on the tiles drawn.
    out_.finish();
    out_.drawOnly(nullptr);
    const int64_t hidden = out_.hiddenPixels();
    commands_.clear();
    drawn_ = false;
    covers_.clear();
    coverOf_.clear();
    return hidden;
}

}  // namespace engine
