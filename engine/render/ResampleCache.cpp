/*
 * Keeps resampled rows for draws that repeat, under one byte budget shared by all Rows. Rows that
 * are held sit in a doubly linked list from newest to oldest draw; a hit moves them to the front,
 * and reserve and setBudget drop from the old end. A draw that misses goes through repeats, which
 * notes its placement, and reserve then makes room for its rows. WindowRows picks which of a
 * texture's few Rows serves a window.
 */
#include "engine/render/ResampleCache.h"

#include <cstring>

namespace engine::resample {

namespace {

// Drawing happens on the UI thread alone, so the list needs no lock.
struct Budget {
    size_t limit = size_t(48) << 20;
    size_t held = 0;
    Rows *newest = nullptr, *oldest = nullptr;
};

Budget& theBudget() {
    static Budget b;
    return b;
}

}  // namespace

bool samePlacement(const Placement& a, const Placement& b) {
    const float fa[6] = {a.toPixel.a, a.toPixel.b,  a.toPixel.c,
                         a.toPixel.d, a.toPixel.tx, a.toPixel.ty};
    // Compared as raw bits, so 0.0 and -0.0 count as different.
    const float fb[6] = {b.toPixel.a, b.toPixel.b,  b.toPixel.c,
                         b.toPixel.d, b.toPixel.tx, b.toPixel.ty};
    return a.version == b.version && a.window == b.window && a.alphaOnly == b.alphaOnly &&
           a.clip.x0 == b.clip.x0 && a.clip.y0 == b.clip.y0 && a.clip.x1 == b.clip.x1 &&
           a.clip.y1 == b.clip.y1 && std::memcmp(fa, fb, sizeof fa) == 0;
}

Rows::~Rows() {
    unlink();
}

bool Rows::hit(const Placement& p) {
    if (!held_ || !samePlacement(placement_, p)) return false;
    if (theBudget().newest != this) {
        unlink();
        linkNewest();
    }
    return true;
}

bool Rows::repeats(const Placement& p) {
    // Must be read before placement_ is overwritten. Two misses in a row at one placement give
    // false, then true; once rows are reserved, the next draw there hits.
    bool again = seen_ && samePlacement(placement_, p);
    drop();
    placement_ = p;
    seen_ = true;
    return again;
}

bool Rows::reserve(int x0, std::vector<Row> rows, size_t pixelBytes) {
    drop();
    Budget& b = theBudget();
    size_t bytes = pixelBytes + rows.size() * sizeof(Row);
    // Tested before evicting, so that a request that can never fit doesn't push out the others'
    // rows.
    if (bytes > b.limit) return false;
    while (b.held + bytes > b.limit && b.oldest) b.oldest->drop();
    x0_ = x0;
    rows_ = std::move(rows);
    pixels_.resize(pixelBytes);
    held_ = true;
    // held_ and bytes_ must be set before linkNewest, which adds bytes_ to the total; unlink later
    // subtracts the same amount.
    bytes_ = bytes;
    linkNewest();
    return true;
}

void Rows::linkNewest() {
    Budget& b = theBudget();
    b.held += bytes_;
    older_ = b.newest;
    (b.newest ? b.newest->newer_ : b.oldest) = this;
    b.newest = this;
}

void Rows::drop() {
    if (!held_) return;
    // Must precede the resets below, as unlink does nothing once held_ is false and needs the old
    // bytes_. The placement and seen_ stay, so lastWindow and repeats still know the last draw.
    unlink();
    held_ = false;
    bytes_ = 0;
    rows_ = {};
    pixels_ = {};
}

void Rows::unlink() {
    if (!held_) return;
    Budget& b = theBudget();
    (newer_ ? newer_->older_ : b.newest) = older_;
    (older_ ? older_->newer_ : b.oldest) = newer_;
    newer_ = older_ = nullptr;
    b.held -= bytes_;
}

Rows& WindowRows::of(const PixelRect& window) {
    int pick = 0;
    for (int i = 0; i < kWindows; ++i) {
        if (const PixelRect* w = rows_[i].lastWindow(); w && *w == window) {
            pick = i;
            break;
        }
        // With slots last asked at 5, 2, 7 and 4, slot 1 gives way. Slots never asked stand at 0
        // and so go first.
        if (lastAsked_[i] < lastAsked_[pick]) pick = i;
    }
    lastAsked_[pick] = ++asked_;
    return rows_[pick];
}

const Rows* WindowRows::held(const PixelRect& window, const Placement& p) const {
    for (const Rows& r : rows_)
        if (const PixelRect* w = r.lastWindow(); w && *w == window && r.holds(p)) return &r;
    return nullptr;
}

void WindowRows::drop() {
    for (Rows& r : rows_) r.drop();
}

size_t budget() {
    return theBudget().limit;
}

void setBudget(size_t bytes) {
    Budget& b = theBudget();
    b.limit = bytes;
    while (b.held > b.limit && b.oldest) b.oldest->drop();
}

size_t heldBytes() {
    return theBudget().held;
}

}  // namespace engine::resample
