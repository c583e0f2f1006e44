#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "engine/render/PixelMath.h"
#include "engine/render/PixelSpans.h"
#include "engine/render/ResampleCache.h"
#include "engine/render/SoftwareRendererParts.h"
#include "engine/render/TextureOpacity.h"

namespace engine {

using namespace raster;

// Scaled and mirrored, never turned: one table of columns for the whole draw,
// then per row one blend of two texel rows and a gather along it, mixed in
// registers on the way into the target. Unscaled draws skip the gather:
// every pixel mixes the same two neighbours by the same weight, which is one
// more blend of two rows (or none when the columns line up).
void SoftwareRenderer::drawAxisAligned(const Texture& tex, const PixelRect& r, const Quad& q,
                                       const DrawStyle& style) {
    // Rows of an axis-aligned quad share one span unless the row is outside it.
    double xlo = q.rows.x0 + 0.5, xhi = q.rows.x1 + 0.5;
    narrow(q.toTexel.a, q.toTexel.tx, 0, q.w, xlo, xhi);
    const int xs = std::max(q.rows.x0, firstCentreAtOrAfter(xlo));
    const int xe = std::min(q.rows.x1, firstCentreAtOrAfter(xhi));
    const int count = xe - xs;
    if (count <= 0) return;

    // A large draw that repeats its last placement blends the rows it kept;
    // one that repeats it for the first time keeps them. Textures drawn at
    // many places a frame never repeat and so never pay for keeping rows.
    // A band of a frame only reads: the rows its frame kept, else it resamples.
    OpacityMemo* memo = band_ ? knownMemo(tex) : scannedMemo(tex);
    resample::Rows* keep = nullptr;
    if (!(memo && memo->uniform) && int64_t(count) * (q.whole.y1 - q.whole.y0) * 16 >=
                                        int64_t(target_.width) * target_.height) {
        const resample::Placement placement{tex.version(), r, q.toPixel, clips_.back(), alphaOnly_};
        if (band_) {
            if (const resample::Rows* held = memo ? memo->resampled.held(r, placement) : nullptr)
                return blendKept(*held, style);
        } else {
            resample::Rows& kept = opacityMemo(tex).resampled.of(r);
            if (kept.hit(placement)) {
                if (!keepOnly_) return blendKept(kept, style);
                keptPixels_ += int64_t(count) * (q.whole.y1 - q.whole.y0);
                return;
            }
            if (kept.repeats(placement) && memo) keep = &kept;
        }
    }
    if (keepOnly_ && !keep) return;

    // Unscaled, the columns follow the pixels one for one, all with the same
    // weight; otherwise a table says where each pixel samples: its first
    // column (in bytes from column cmin on) and the weight of the next, which
    // the clamp at the window's edges makes 0.
    const bool unscaled = q.toTexel.a == 1.0f;
    int shift = 0, shiftWeight = 0;  // unscaled: pixel k reads column shift + k
    int cmin = 0;
    if (unscaled) {
        splitTexel(xs + 0.5 + double(q.toTexel.tx) - 0.5, shift, shiftWeight);
        cmin = std::min(std::clamp(shift, 0, q.w - 1), std::clamp(shift + count - 1, 0, q.w - 1));
    } else {
        colOffset_.resize(size_t(count) + 3);
        colWeight_.resize((size_t(count) + 3) * 4);
        for (int k = 0; k < count; ++k) {
            int i, f;
            splitTexel(double(q.toTexel.a) * (xs + k + 0.5) + q.toTexel.tx - 0.5, i, f);
            int i0 = std::clamp(i, 0, q.w - 1), i1 = std::clamp(i + 1, 0, q.w - 1);
            colOffset_[size_t(k)] = uint32_t(i0);
            std::fill_n(&colWeight_[size_t(k) * 4], 4, uint16_t(i0 == i1 ? 0 : f));
        }
        cmin = int(std::min(colOffset_[0], colOffset_[size_t(count) - 1]));
        for (int k = 0; k < count; ++k) colOffset_[size_t(k)] = (colOffset_[size_t(k)] - cmin) * 4;
        // The gather reads whole blocks of four: the pixels past the row
        // read its last texel and show nothing.
        for (size_t k = size_t(count); k < size_t(count) + 3; ++k) {
            colOffset_[k] = colOffset_[size_t(count) - 1];
            std::fill_n(&colWeight_[k * 4], 4, uint16_t(0));
        }
    }
    auto firstColumn = [&](int k) {
        return unscaled ? std::clamp(shift + k, 0, q.w - 1) : cmin + int(colOffset_[size_t(k)] / 4);
    };
    // The gather reads this one with the first even at weight 0.
    auto secondColumn = [&](int k) {
        return unscaled ? std::clamp(shift + k + 1, 0, q.w - 1)
                        : std::min(cmin + int(colOffset_[size_t(k)] / 4) + 1, q.w - 1);
    };
    const int cmax = std::max(secondColumn(0), secondColumn(count - 1));
    // One texel more than the columns read, for the pair a gather loads at
    // the right edge.
    if (vertBuf_.size() < size_t(cmax - cmin + 2) * 4) vertBuf_.resize(size_t(cmax - cmin + 2) * 4);

    // Pixels whose samples are opaque land as they are under a plain Normal
    // blend, without its per-block tests of the source's alpha. Kept rows
    // note them whatever this draw's blend, for the draws that copy.
    const bool copies = copiesOpaque(style, alphaOnly_);
    const Texture::RowSpan* runs = memo && (copies || keep) ? memo->runs.data() : nullptr;
    // The first k in [a, b) where pred holds, for a pred that holds from
    // some k on; b if none. Walked to from the pixel whose sample lands on
    // column c, which is at most a step or two off (the rounding of the
    // samples, the clamp at the edges).
    const double toPixel = 1.0 / double(q.toTexel.a);
    auto firstWhere = [&](int a, int b, double c, auto&& pred) {
        const double at = (c + 0.5 - double(q.toTexel.tx)) * toPixel - xs - 0.5;
        int k = at <= a ? a : at >= b ? b : int(std::ceil(at));
        while (k > a && pred(k - 1)) --k;
        while (k < b && !pred(k)) ++k;
        return k;
    };
    const bool rising = q.toTexel.a > 0;
    // Pixels [ka, kb) of the draw that read only window columns [lo, hi).
    auto readOnly = [&](int lo, int hi, int& ka, int& kb) {
        if (unscaled) {
            ka = lo - shift;
            kb = hi - shift - (shiftWeight != 0);
            return;
        }
        auto inside = [&](int k) { return firstColumn(k) >= lo && secondColumn(k) < hi; };
        // The columns run one way, so the pixels inside are one stretch,
        // or none.
        ka = firstWhere(0, count, rising ? lo : hi - 1, [&](int k) {
            return rising ? firstColumn(k) >= lo : secondColumn(k) < hi;
        });
        kb = firstWhere(ka, count, rising ? hi - 1 : lo, [&](int k) { return !inside(k); });
    };

    // First where every row samples and which of its pixels can show ink, in
    // one tight loop the processor overlaps well; then the blending.
    // Written in place, grown only when full: a tiny draw's few rows would
    // otherwise pay for a call a row.
    size_t planned = 0;
    auto addPlan = [&](const RowPlan& row) {
        if (planned == rowPlans_.size()) rowPlans_.resize(planned * 2 + 64);
        rowPlans_[planned++] = row;
    };
    for (int py = q.rows.y0; py < q.rows.y1; ++py) {
        // Rows kept are kept whole; others show only on the tiles drawn.
        if (only_ && !keep && !only_->meetsRow(py, xs, xe)) continue;
        double t = double(q.toTexel.d) * (py + 0.5) + q.toTexel.ty;
        if (t < 0 || t >= q.h) continue;
        int j, f;
        splitTexel(t - 0.5, j, f);
        int j0 = std::clamp(j, 0, q.h - 1), j1 = std::clamp(j + 1, 0, q.h - 1);
        if (j0 == j1) f = 0;

        // Window columns [lo, hi) hold all the ink of the rows read; pixels
        // reading only outside them would draw nothing.
        Texture::RowSpan ink = tex.rowSpan(r.y + j0);
        if (f != 0) ink = unite(ink, tex.rowSpan(r.y + j1));
        int lo = std::max(ink.begin, r.x) - r.x, hi = std::min(ink.end, r.x + r.w) - r.x;
        if (lo >= hi) continue;
        int k0 = 0, k1 = count;
        if (unscaled) {
            k0 = std::max(k0, lo - shift - (shiftWeight != 0));
            k1 = std::min(k1, hi - shift);
        } else {
            // The pixels reading ink are one stretch (the columns run one
            // way): its ends found from where the samples say, not walked
            // to pixel by pixel.
            if (rising) {
                k0 = firstWhere(0, count, lo - 1, [&](int k) { return secondColumn(k) >= lo; });
                k1 = firstWhere(k0, count, hi, [&](int k) { return firstColumn(k) >= hi; });
            } else {
                k0 = firstWhere(0, count, hi, [&](int k) { return firstColumn(k) < hi; });
                k1 = firstWhere(k0, count, lo - 1, [&](int k) { return secondColumn(k) < lo; });
            }
        }
        if (k0 >= k1) continue;
        if (unscaled && shiftWeight == 0) {
            // Read straight from the texture row: stay on its texels.
            widenToBlocks(k0, k1, std::max(0, -shift), std::min(count, q.w - shift));
        } else {
            widenToBlocks(k0, k1, 0, count);
        }
        int ka = k1, kb = k1;
        if (runs) {
            Texture::RowSpan run = runs[r.y + j0];
            if (f != 0) {
                Texture::RowSpan other = runs[r.y + j1];
                run = {std::max(run.begin, other.begin), std::min(run.end, other.end)};
            }
            int olo = std::max(run.begin, r.x) - r.x, ohi = std::min(run.end, r.x + r.w) - r.x;
            if (olo < ohi) readOnly(olo, ohi, ka, kb);
        }
        if (keep) {
            // Kept whole: the next frame's covers may be elsewhere.
            addPlan({py, j0, j1, f, k0, k1, ka, kb});
            continue;
        }
        forEachShown(py, xs + k0, xs + k1, [&](int a, int b) {
            int s0 = a - xs, s1 = b - xs, sa = std::clamp(ka, s0, s1);
            addPlan({py, j0, j1, f, s0, s1, sa, std::clamp(kb, sa, s1)});
        });
    }

    const std::span<const RowPlan> plans(rowPlans_.data(), planned);
    const spans::RowBlender styled({style.blend, alphaOnly_, style.opacity, style.tint});
    const spans::RowBlender copying({style.blend, alphaOnly_, style.opacity, style.tint, true});
    const Image& img = tex.image();
    if (memo && memo->uniform && style.blend == BlendMode::Normal && !alphaOnly_) {
        // Every sample is the one colour, however the texels mix: tinted and
        // faded once, then laid over the rows.
        uint32_t colour = loadPixel(img.pixel(0, 0));
        spans::modulate(reinterpret_cast<uint8_t*>(&colour), reinterpret_cast<uint8_t*>(&colour), 1,
                        style.opacity, style.tint);
        for (const RowPlan& row : plans)
            spans::overUniform(target_.pixel(xs + row.k0, row.py), row.k1 - row.k0, colour);
        return;
    }
    if (memo && memo->uniform) {
        spans::fill(rowBuf_.data(), count, loadPixel(img.pixel(0, 0)));
        for (const RowPlan& row : plans)
            landSplit(row.k0, row.k1, row.ka, row.kb, styled, copies ? &copying : nullptr,
                      [&](int a, int b, const spans::RowBlender& how) {
                          how.composite(target_.pixel(xs + a, row.py), rowBuf_.data(), b - a);
                      });
        return;
    }
    if (keep) {
        std::vector<resample::Row> rows;
        rows.reserve(plans.size());
        size_t bytes = 0;
        for (const RowPlan& plan : plans) {
            rows.push_back({plan.py, plan.k0, plan.k1, plan.ka, plan.kb, bytes});
            bytes += size_t(plan.k1 - plan.k0) * 4;
        }
        if (!keep->reserve(xs, std::move(rows), bytes)) {
            // Drawing nothing, there is nothing more to do without them.
            if (keepOnly_) return;
            keep = nullptr;
        }
    }
    // Rows being kept are resampled into the keeping by the same kernels
    // copying instead of blending, then blended from there as later draws
    // will be.
    const spans::RowBlender resampling({BlendMode::Normal, false, 255, {}, true});
    const spans::RowBlender& blend = keep ? resampling : styled;
    const spans::RowBlender* copy = !keep && copies ? &copying : nullptr;
    const size_t imageBytes = img.rgba.size();
    for (size_t n = 0; n < plans.size(); ++n) {
        // Copies, not bindings: the lambdas below capture them.
        const RowPlan plan = plans[n];
        const int py = plan.py, f = plan.f, k0 = plan.k0, k1 = plan.k1, ka = plan.ka, kb = plan.kb;
        const bool mixRows = f != 0;
        if (n + 2 < plans.size() && !keep) {
            const RowPlan& next = plans[n + 2];
            prefetchRow(target_.pixel(xs + next.k0, next.py), next.k1 - next.k0);
        }
        uint8_t* dst = keep ? keep->pixels(keep->rows()[n]) : target_.pixel(xs + k0, py);
        const uint8_t* top = img.pixel(r.x, r.y + plan.j0);
        const uint8_t* bottom = img.pixel(r.x, r.y + plan.j1);
        auto out = [&](int k) { return dst + (k - k0) * 4; };
        if (unscaled && shiftWeight == 0) {
            // Columns line up with pixels: straight from the texture rows.
            landSplit(k0, k1, ka, kb, blend, copy, [&](int a, int b, const spans::RowBlender& how) {
                int c = (shift + a) * 4;
                if (mixRows)
                    how.compositeMix(out(a), top + c, bottom + c, f, b - a);
                else
                    how.composite(out(a), top + c, b - a);
            });
            continue;
        }

        // The texel row from column cmin on, mixed from two when between
        // them (over the columns this row reads).
        int c0 = std::min(firstColumn(k0), firstColumn(k1 - 1));
        int c1 = std::max(secondColumn(k0), secondColumn(k1 - 1));
        const uint8_t* line = top + cmin * 4;
        if (mixRows) {
            spans::lerpRows(vertBuf_.data() + (c0 - cmin) * 4, top + c0 * 4, bottom + c0 * 4,
                            c1 - c0 + 1, f);
            line = vertBuf_.data();
        } else if (size_t(top - img.rgba.data()) + size_t(cmax + 2) * 4 > imageBytes) {
            // The texel past the last would lie beyond the picture.
            std::memcpy(vertBuf_.data(), line, size_t(cmax - cmin + 1) * 4);
            line = vertBuf_.data();
        }
        auto texel = [&](int column) { return line + (column - cmin) * 4; };

        if (unscaled) {
            // Pixels past the window's edges read one clamped texel as it is.
            int inLo = std::max(k0, -shift), inHi = std::min(k1, q.w - 1 - shift);
            if (inLo >= inHi) inLo = inHi = k1;
            for (int k = k0; k < inLo; ++k) blend.composite(out(k), texel(firstColumn(k)), 1);
            landSplit(inLo, inHi, ka, kb, blend, copy,
                      [&](int a, int b, const spans::RowBlender& how) {
                          how.compositeMix(out(a), texel(shift + a), texel(shift + a + 1),
                                           shiftWeight, b - a);
                      });
            for (int k = inHi; k < k1; ++k) blend.composite(out(k), texel(firstColumn(k)), 1);
            continue;
        }
        landSplit(k0, k1, ka, kb, blend, copy, [&](int a, int b, const spans::RowBlender& how) {
            how.compositeGather(out(a), line, {&colOffset_[size_t(a)], &colWeight_[size_t(a) * 4]},
                                b - a);
        });
    }
    if (keep && !keepOnly_) blendKept(*keep, style);
}

// The kept source rows of an upright draw, tinted, faded and blended by this
// draw's style; opaque stretches copied outright when nothing changes them.
void SoftwareRenderer::blendKept(const resample::Rows& kept, const DrawStyle& style) {
    const bool copies = copiesOpaque(style, alphaOnly_);
    const bool plainCopy = copies && style.tint == Color3B{};
    const spans::RowBlender blend({style.blend, alphaOnly_, style.opacity, style.tint});
    const spans::RowBlender copy({style.blend, alphaOnly_, style.opacity, style.tint, true});
    const std::vector<resample::Row>& rows = kept.rows();
    for (size_t n = 0; n < rows.size(); ++n) {
        // Drawing again on a few tiles, most of each row stays untouched.
        if (n + 2 < rows.size() && !only_) {
            const resample::Row& next = rows[n + 2];
            prefetchRow(target_.pixel(kept.x0() + next.k0, next.py), next.k1 - next.k0);
        }
        const resample::Row& row = rows[n];
        if (row.py < rows_.y0 || row.py >= rows_.y1) continue;
        uint8_t* dst = target_.pixel(kept.x0() + row.k0, row.py);
        const uint8_t* src = kept.pixels(row);
        const int x0 = kept.x0();
        // Copied stretches are cheaper whole than cut around what covers them.
        auto land = [&](int a, int b, const spans::RowBlender& how) {
            if (plainCopy && &how == &copy) {
                auto copyOut = [&](int sa, int sb) {
                    const int k = sa - x0 - row.k0;
                    std::memcpy(dst + k * 4, src + k * 4, size_t(sb - sa) * 4);
                };
                if (!only_) return copyOut(x0 + a, x0 + b);
                return only_->forEachMarked(row.py, x0 + a, x0 + b, copyOut);
            }
            forEachShown(row.py, x0 + a, x0 + b, [&](int sa, int sb) {
                how.composite(dst + (sa - x0 - row.k0) * 4, src + (sa - x0 - row.k0) * 4, sb - sa);
            });
        };
        landSplit(row.k0, row.k1, row.ka, row.kb, blend, copies ? &copy : nullptr, land);
    }
}

}  // namespace engine
