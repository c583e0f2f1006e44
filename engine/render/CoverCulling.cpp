#include "engine/render/CoverCulling.h"

#include <algorithm>
#include <span>
#include <vector>

#include "engine/render/FrameThreads.h"
#include "engine/render/PixelSpans.h"
#include "engine/render/TextureOpacity.h"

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
    if (auto cover = drawn_ ? out_.opaqueCover(tex, src, texelToWorld, style, kLeastCoverPixels)
                            : std::nullopt;
        cover && cover->x1 - cover->x0 >= kLeastCoverWidth) {
        covers_.push_back(*cover);
        coverOf_.push_back(commands_.size());
    }
    drawn_ = true;
    commands_.push_back({Kind::Texture, &tex, src, texelToWorld, style, {}, {}});
}

void CoverCulling::fillRect(const Rect& world, Color4B colour) {
    drawn_ = true;
    commands_.push_back({Kind::Fill, nullptr, {}, {}, {}, world, colour});
}

void CoverCulling::pushClip(const Rect& world) {
    out_.pushClip(world);
    commands_.push_back({Kind::PushClip, nullptr, {}, {}, {}, world, {}});
}

void CoverCulling::popClip() {
    out_.popClip();
    commands_.push_back({Kind::PopClip, nullptr, {}, {}, {}, {}, {}});
}

void CoverCulling::replay(SoftwareRenderer& out) const {
    size_t firstLater = 0;  // the first cover of a later command
    for (size_t i = 0; i < commands_.size(); ++i) {
        while (firstLater < coverOf_.size() && coverOf_[firstLater] <= i) ++firstLater;
        out.hideCovered(std::span<const PixelBox>(covers_).subspan(firstLater));
        const Command& c = commands_[i];
        switch (c.kind) {
            case Kind::Texture:
                if (c.tex) out.drawTexture(*c.tex, c.src, c.texelToWorld, c.style);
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

int64_t CoverCulling::drawRecorded() {
    replay(out_);
    const int64_t hidden = out_.hiddenPixels();
    forget();
    return hidden;
}

int64_t CoverCulling::drawRecordedInBands(Image& frame, Color4B clear, bool skipPending) {
    // Bands only read what is known of a texture, so it is learned here
    // first: pictures that arrived are taken in, those still decoding left
    // out (or waited for), and each memo made as drawing in order makes it.
    for (Command& c : commands_) {
        if (c.kind != Kind::Texture) continue;
        if (c.tex->pending()) {
            if (skipPending) {
                c.tex = nullptr;
                continue;
            }
            c.tex->image();
        }
        raster::scannedMemo(*c.tex);
    }
    // More bands than threads, so that one busy band does not hold the rest.
    const int bands = std::max(1, frameThreads() * 3);
    const uint32_t packed = spans::packPremultiplied(clear);
    std::vector<int64_t> hidden(size_t(bands), 0);
    runOnFrameThreads(bands, [&](int b) {
        const int y0 = int(int64_t(frame.height) * b / bands);
        const int y1 = int(int64_t(frame.height) * (b + 1) / bands);
        if (y1 <= y0) return;
        spans::fill(frame.pixel(0, y0), frame.width * (y1 - y0), packed);
        SoftwareRenderer band(frame, out_.worldToPixel(), y0, y1);
        band.setAlphaOnlyWrite(out_.alphaOnlyWrite());
        replay(band);
        hidden[size_t(b)] = band.hiddenPixels();
    });
    forget();
    int64_t sum = 0;
    for (int64_t h : hidden) sum += h;
    return sum;
}

}  // namespace engine
