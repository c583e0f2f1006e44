#include "engine/render/CoverCulling.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <span>
#include <vector>

#include "engine/render/FrameThreads.h"
#include "engine/render/PixelSpans.h"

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

void CoverCulling::replay(SoftwareRenderer& out, const PixelBox* band) const {
    size_t firstLater = 0;  // the first cover of a later command
    for (size_t i = 0; i < commands_.size(); ++i) {
        while (firstLater < coverOf_.size() && coverOf_[firstLater] <= i) ++firstLater;
        out.hideCovered(std::span<const PixelBox>(covers_).subspan(firstLater));
        const Command& c = commands_[i];
        const bool draws = c.kind == Kind::Texture || c.kind == Kind::Fill;
        if (band && draws && (c.box.empty() || c.box.y1 <= band->y0 || c.box.y0 >= band->y1))
            continue;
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
    // out (or waited for); then the draws in order, drawing nothing, make
    // each texture's memo and kept rows as drawing them would.
    for (Command& c : commands_) {
        if (c.kind != Kind::Texture || !c.tex->pending()) continue;
        if (skipPending)
            c.tex = nullptr;
        else
            c.tex->image();
    }
    // Drawn in order, drawing nothing: each texture's memo and kept rows as
    // drawing would leave them, where each draw lands, and whether drawing
    // would clear the frame first.
    auto t0 = std::chrono::steady_clock::now();
    out_.clearFirst(clear);
    out_.setKeepOnly(true);
    for (size_t i = 0; i < commands_.size(); ++i) {
        Command& c = commands_[i];
        if (c.kind == Kind::Texture && c.tex) {
            out_.drawTexture(*c.tex, c.src, c.texelToWorld, c.style);
            c.box = out_.lastPlaced();
        } else if (c.kind == Kind::Fill) {
            out_.fillRect(c.world, c.colour);
            c.box = out_.lastPlaced();
        } else if (c.kind == Kind::PushClip) {
            out_.pushClip(c.world);
        } else if (c.kind == Kind::PopClip) {
            out_.popClip();
        }
    }
    out_.setKeepOnly(false);
    const bool clears = out_.takeClear();
    // Rows kept from the frames before are blended at the speed of memory,
    // which a second thread shares rather than adds to: a still frame drawn
    // mostly from them is drawn here alone.
    if (out_.takeKeptShare() >= kMostKeptShareInBands) {
        if (clears) out_.clearFirst(clear);
        return drawRecorded();
    }
    auto t1 = std::chrono::steady_clock::now();
    const int bands = std::max(1, frameThreads() * 2);
    const uint32_t packed = spans::packPremultiplied(clear);
    std::vector<int64_t> hidden(size_t(bands), 0);
    static double tb[64];
    static int nb = 0;
    static double ka = 0, kb = 0;
    runOnFrameThreads(bands, [&](int b) {
        auto s0 = std::chrono::steady_clock::now();
        const int y0 = int(int64_t(frame.height) * b / bands);
        const int y1 = int(int64_t(frame.height) * (b + 1) / bands);
        if (y1 <= y0) return;
        if (clears) spans::fill(frame.pixel(0, y0), frame.width * (y1 - y0), packed);
        SoftwareRenderer band(frame, out_.worldToPixel(), y0, y1);
        band.setAlphaOnlyWrite(out_.alphaOnlyWrite());
        const PixelBox rows{0, y0, frame.width, y1};
        replay(band, &rows);
        hidden[size_t(b)] = band.hiddenPixels();
        tb[b] += std::chrono::duration<double>(std::chrono::steady_clock::now() - s0).count();
    });
    auto t2 = std::chrono::steady_clock::now();
    ka += std::chrono::duration<double>(t1 - t0).count();
    kb += std::chrono::duration<double>(t2 - t1).count();
    if (++nb % 200 == 0) {
        fprintf(stderr, "keep %.3f all %.3f:", ka / nb * 1e3, kb / nb * 1e3);
        for (int i = 0; i < bands; ++i) fprintf(stderr, " %.3f", tb[i] / nb * 1e3);
        fprintf(stderr, "\n");
    }
    forget();
    int64_t sum = 0;
    for (int64_t h : hidden) sum += h;
    return sum;
}

}  // namespace engine
