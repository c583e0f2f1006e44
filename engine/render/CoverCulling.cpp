#include "engine/render/CoverCulling.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "engine/render/BaseLayer.h"
#include "engine/render/FrameThreads.h"
#include "engine/render/PixelSpans.h"
#include "engine/render/RedrawTiles.h"

namespace engine {

namespace {

// Covers smaller than this, or narrower, hide too little to pay for the rows
// cut around them.
constexpr int64_t kLeastCoverPixels = 128 * 64;
constexpr int kLeastCoverWidth = 96;
constexpr double kMostKeptShareInBands = 0.5;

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

// Every command in order; with `only`, the draws that meet none of its tiles
// are passed over, and with `band` those outside its rows.
void CoverCulling::replay(SoftwareRenderer& out, const RedrawTiles* only, const PixelBox* band,
                          size_t from, size_t to, bool covers) const {
    size_t firstLater = 0;  // the first cover of a later command
    for (size_t i = from; i < std::min(to, commands_.size()); ++i) {
        while (firstLater < coverOf_.size() && coverOf_[firstLater] <= i) ++firstLater;
        const DrawRecord& c = commands_[i];
        // A draw that could change nothing when recorded (a picture still
        // decoding) stays out, so that the frame is the one its record says.
        if (c.kind == Kind::Texture || c.kind == Kind::Fill) {
            if (c.reach.empty() || (only && !only->meets(c.reach))) continue;
            if (band && (c.reach.y1 <= band->y0 || c.reach.y0 >= band->y1)) continue;
        }
        if (covers) out.hideCovered(std::span<const PixelBox>(covers_).subspan(firstLater));
        switch (c.kind) {
            case Kind::Texture:
                out.drawTexture(*c.tex, c.src, c.texelToWorld, c.style);
                break;
            case Kind::Fill:
                out.fillRect(c.world, c.colour);
                break;
            case Kind::PushClip:
                out.pushClip(c.world);
                break;
            case Kind::PopClip:
                out.popClip();
                break;
        }
    }
    out.hideCovered({});
}

void CoverCulling::forget() {
    commands_.clear();
    drawn_ = false;
    covers_.clear();
    coverOf_.clear();
}

int64_t CoverCulling::drawRecorded(const RedrawTiles* only) {
    out_.drawOnly(only);
    replay(out_, only);
    // A clear that no draw came to take the place of, on the tiles drawn.
    out_.finish();
    out_.drawOnly(nullptr);
    const int64_t hidden = out_.hiddenPixels();
    forget();
    return hidden;
}

int64_t CoverCulling::drawRecordedOver(BaseLayer& base, size_t lead, Color4B clear,
                                       const RedrawTiles* only) {
    Image& under = base.image();
    RedrawTiles all;
    if (!only) {
        all.reset(under.width, under.height);
        all.markAll();
        all.seal();
    }
    const RedrawTiles& missing = base.takeMissing(only ? *only : all);
    if (!missing.none()) {
        // The base's own pixels: its draws over the clear, nothing hidden
        // (what covers them may move off before they do).
        SoftwareRenderer first(under, out_.worldToPixel());
        first.setSkipPending(out_.skipPending());
        first.setAlphaOnlyWrite(out_.alphaOnlyWrite());
        first.clearFirst(clear);
        first.drawOnly(missing.all() ? nullptr : &missing);
        replay(first, missing.all() ? nullptr : &missing, nullptr, 0, lead, false);
        first.finish();
        first.drawOnly(nullptr);
    }
    Image& frame = out_.target();
    if (!only) {
        std::memcpy(frame.rgba.data(), under.rgba.data(), frame.rgba.size());
    } else {
        for (int y = 0; y < frame.height; ++y)
            only->forEachMarked(y, 0, frame.width, [&](int a, int b) {
                std::memcpy(frame.pixel(a, y), under.pixel(a, y), size_t(b - a) * 4);
            });
    }
    out_.drawOnly(only);
    replay(out_, only, nullptr, lead);
    out_.drawOnly(nullptr);
    const int64_t hidden = out_.hiddenPixels();
    forget();
    return hidden;
}

int64_t CoverCulling::drawRecordedInBands(Image& frame, Color4B clear, const RedrawTiles* only,
                                          BaseLayer* base, size_t lead) {
    // Bands only read what is known of a texture, so the frame's thread first
    // draws in order drawing nothing: each texture's memo and kept rows as
    // drawing would leave them, and whether drawing would clear the frame.
    out_.clearFirst(clear);
    out_.setKeepOnly(true);
    for (const DrawRecord& c : commands_) {
        const bool shows = !c.reach.empty() && (!only || only->meets(c.reach));
        if (c.kind == Kind::Texture && shows)
            out_.drawTexture(*c.tex, c.src, c.texelToWorld, c.style);
        else if (c.kind == Kind::Fill && shows)
            out_.fillRect(c.world, c.colour);
        else if (c.kind == Kind::PushClip)
            out_.pushClip(c.world);
        else if (c.kind == Kind::PopClip)
            out_.popClip();
    }
    out_.setKeepOnly(false);
    const bool clears = out_.takeClear();
    // Rows kept from the frames before are blended at the speed of memory,
    // which a second thread shares rather than adds to: a still frame drawn
    // mostly from them is drawn here alone.
    if (out_.takeKeptShare() >= kMostKeptShareInBands) {
        if (base) return drawRecordedOver(*base, lead, clear, only);
        if (clears) out_.clearFirst(clear);
        return drawRecorded(only);
    }
    // The base's tiles to draw first, known before the bands start.
    RedrawTiles all;
    const RedrawTiles* missing = nullptr;
    if (base) {
        if (!only) {
            all.reset(frame.width, frame.height);
            all.markAll();
            all.seal();
        }
        missing = &base->takeMissing(only ? *only : all);
    }
    // More bands than threads, so that one busy band does not hold the rest.
    const int bands = std::max(1, frameThreads() * 2);
    const uint32_t packed = spans::packPremultiplied(clear);
    std::vector<int64_t> hidden(size_t(bands), 0);
    runOnFrameThreads(bands, [&](int b) {
        const int y0 = int(int64_t(frame.height) * b / bands);
        const int y1 = int(int64_t(frame.height) * (b + 1) / bands);
        if (y1 <= y0) return;
        const PixelBox rows{0, y0, frame.width, y1};
        if (base) {
            Image& under = base->image();
            if (!missing->none()) {
                for (int y = y0; y < y1; ++y)
                    missing->forEachMarked(y, 0, frame.width, [&](int a, int e) {
                        spans::fill(under.pixel(a, y), e - a, packed);
                    });
                SoftwareRenderer first(under, out_.worldToPixel(), y0, y1);
                first.setAlphaOnlyWrite(out_.alphaOnlyWrite());
                first.drawOnly(missing->all() ? nullptr : missing);
                replay(first, missing->all() ? nullptr : missing, &rows, 0, lead, false);
            }
            for (int y = y0; y < y1; ++y) {
                if (!only) {
                    std::memcpy(frame.pixel(0, y), under.pixel(0, y), size_t(frame.width) * 4);
                    continue;
                }
                only->forEachMarked(y, 0, frame.width, [&](int a, int e) {
                    std::memcpy(frame.pixel(a, y), under.pixel(a, y), size_t(e - a) * 4);
                });
            }
            SoftwareRenderer band(frame, out_.worldToPixel(), y0, y1);
            band.setAlphaOnlyWrite(out_.alphaOnlyWrite());
            band.drawOnly(only);
            replay(band, only, &rows, lead);
            hidden[size_t(b)] = band.hiddenPixels();
            return;
        }
        if (clears && !only) spans::fill(frame.pixel(0, y0), frame.width * (y1 - y0), packed);
        if (clears && only)
            for (int y = y0; y < y1; ++y)
                only->forEachMarked(y, 0, frame.width, [&](int a, int e) {
                    spans::fill(frame.pixel(a, y), e - a, packed);
                });
        SoftwareRenderer band(frame, out_.worldToPixel(), y0, y1);
        band.setAlphaOnlyWrite(out_.alphaOnlyWrite());
        band.drawOnly(only);
        replay(band, only, &rows);
        hidden[size_t(b)] = band.hiddenPixels();
    });
    forget();
    int64_t sum = 0;
    for (int64_t h : hidden) sum += h;
    return sum;
}

}  // namespace engine
