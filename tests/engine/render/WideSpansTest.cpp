#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/render/PixelSpans.h"

// The eight-pixel AVX2 kernels must give the four-pixel kernels' bytes for
// every blend, source and length: each case runs once under each choice on
// the same random rows and compares what lands.

namespace engine::spans {
namespace {

using Bytes = std::vector<uint8_t>;

// Runs of clear, opaque and half-transparent premultiplied pixels, long and
// short, so that whole blocks of four and of eight take each shortcut.
Bytes randomPixels(std::mt19937& rng, int count) {
    Bytes out(size_t(count) * 4);
    int kind = 0;
    for (int i = 0, run = 0; i < count; ++i, --run) {
        if (run <= 0) {
            kind = int(rng() % 3);
            run = 1 + int(rng() % 12);
        }
        const uint8_t a = kind == 0 ? 0 : kind == 1 ? 255 : uint8_t(rng());
        for (int c = 0; c < 3; ++c) out[i * 4 + c] = a ? uint8_t(rng() % (a + 1u)) : 0;
        out[i * 4 + 3] = a;
    }
    return out;
}

// A row of `count` pixels that starts `start` pixels into its buffer, the
// buffer ending where the row does, so that a read past it is a fault.
struct Row {
    int start;
    Bytes bytes;
    uint8_t* at() { return bytes.data() + start * 4; }
};

Row randomRow(std::mt19937& rng, int start, int count) {
    return {start, randomPixels(rng, start + count)};
}

// The destination after `draw` under the four-pixel and then the eight-pixel kernels.
std::array<Bytes, 2> underBoth(const Row& dst, const std::function<void(uint8_t*)>& draw) {
    std::array<Bytes, 2> out;
    for (int wide = 0; wide < 2; ++wide) {
        useWideKernels(wide == 1);
        Row d = dst;
        draw(d.at());
        out[wide] = d.bytes;
    }
    return out;
}

class WideSpans : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!useWideKernels(true)) GTEST_SKIP() << "no AVX2 on this CPU or in this build";
    }
    void TearDown() override { useWideKernels(true); }

    void expectSame(const std::string& what, const Row& dst,
                    const std::function<void(uint8_t*)>& draw) {
        auto [narrow, wide] = underBoth(dst, draw);
        if (narrow != wide) {
            ADD_FAILURE() << what;
            ++failures_;
        }
    }
    bool tooManyFailures() const { return failures_ > 5; }

    std::mt19937 rng_{20240917};
    int failures_ = 0;
};

struct Case {
    const char* name;
    Compositing how;
};

constexpr Color3B kWhite{};
// Every blend and mask, each plain, faded, tinted, and both.
const std::vector<Case>& cases() {
    static const std::vector<Case> all = [] {
        const std::array<std::pair<const char*, Compositing>, 6> blends{{
            {"over", {BlendMode::Normal, false}},
            {"copy", {BlendMode::Normal, false, 255, kWhite, true}},
            {"additive", {BlendMode::Additive, false}},
            {"erase", {BlendMode::Erase, false}},
            {"over alpha-only", {BlendMode::Normal, true}},
            {"additive alpha-only", {BlendMode::Additive, true}},
        }};
        const std::array<std::pair<uint8_t, Color3B>, 4> modulations{
            {{255, kWhite}, {128, kWhite}, {255, {200, 100, 30}}, {77, {10, 250, 128}}}};
        std::vector<Case> out;
        for (auto [name, how] : blends)
            for (auto [opacity, tint] : modulations) {
                Compositing c = how;
                c.opacity = opacity;
                c.tint = tint;
                out.push_back({name, c});
            }
        return out;
    }();
    return all;
}

std::string describe(const Case& c, const char* kernel, int start, int count, int weight = -1) {
    std::string s = std::string(kernel) + " " + c.name + " opacity " +
                    std::to_string(c.how.opacity) + " tint " + std::to_string(c.how.tint.r) +
                    " start " + std::to_string(start) + " count " + std::to_string(count);
    if (weight >= 0) s += " weight " + std::to_string(weight);
    return s;
}

TEST_F(WideSpans, PlainRowsLandAlike) {
    for (const Case& c : cases())
        for (int count = 0; count <= 40 && !tooManyFailures(); ++count)
            for (int start = 0; start < 4; ++start) {
                Row src = randomRow(rng_, start, count), dst = randomRow(rng_, start, count);
                expectSame(describe(c, "plain", start, count), dst,
                           [&](uint8_t* d) { RowBlender(c.how).composite(d, src.at(), count); });
            }
}

TEST_F(WideSpans, MixedRowsLandAlikeAtEveryWeight) {
    for (const Case& c : cases())
        for (int weight = 0; weight <= 256 && !tooManyFailures(); ++weight) {
            // Every length and start comes round as the weight goes up.
            const int count = weight * 7 % 41, start = weight % 4;
            Row top = randomRow(rng_, start, count), bottom = randomRow(rng_, start, count);
            Row dst = randomRow(rng_, start, count);
            expectSame(describe(c, "mix", start, count, weight), dst, [&](uint8_t* d) {
                RowBlender(c.how).compositeMix(d, top.at(), bottom.at(), weight, count);
            });
        }
}

TEST_F(WideSpans, GatheredRowsLandAlike) {
    constexpr int kLine = 64;
    const Bytes line = randomPixels(rng_, kLine);
    for (const Case& c : cases())
        for (int count = 0; count <= 40 && !tooManyFailures(); ++count)
            for (int start = 0; start < 4; ++start) {
                // The tables run three pixels past the row, as the renderer makes them.
                std::vector<uint32_t> offset(size_t(count) + 3);
                std::vector<uint16_t> weight(offset.size() * 4);
                for (size_t k = 0; k < offset.size(); ++k) {
                    offset[k] = uint32_t(rng_() % (kLine - 1)) * 4;
                    const uint32_t pick = rng_() % 10;
                    const uint16_t w = pick == 0 ? 0 : pick == 1 ? 256 : uint16_t(rng_() % 257);
                    for (int ch = 0; ch < 4; ++ch) weight[k * 4 + ch] = w;
                }
                Row dst = randomRow(rng_, start, count);
                expectSame(describe(c, "gather", start, count), dst, [&](uint8_t* d) {
                    RowBlender(c.how).compositeGather(d, line.data(),
                                                      {offset.data(), weight.data()}, count);
                });
            }
}

TEST_F(WideSpans, RowHelpersLandAlike) {
    const Case plain{"", {}};
    for (int count = 0; count <= 40 && !tooManyFailures(); ++count)
        for (int start = 0; start < 4; ++start) {
            Row a = randomRow(rng_, start, count), b = randomRow(rng_, start, count);
            Row dst = randomRow(rng_, start, count);
            const int weight = int(rng_() % 257);
            expectSame(describe(plain, "lerpRows", start, count, weight), dst,
                       [&](uint8_t* d) { lerpRows(d, a.at(), b.at(), count, weight); });
            expectSame(describe(plain, "modulate", start, count), dst, [&](uint8_t* d) {
                modulate(d, a.at(), count, 99, {30, 200, 255});
            });
            expectSame(describe(plain, "fill", start, count), dst,
                       [&](uint8_t* d) { fill(d, count, 0x80402010u); });
            // A shade laid over the row is a Normal blend of a row of it.
            const uint32_t shade = rng_() % 3 == 0 ? 0xff204060u : 0x99183048u;
            expectSame(describe(plain, "overUniform", start, count), dst,
                       [&](uint8_t* d) { overUniform(d, count, shade); });
            Row blended = dst, laid = dst, row = randomRow(rng_, start, count);
            fill(row.at(), count, shade);
            composite(blended.at(), row.at(), count, BlendMode::Normal, false);
            overUniform(laid.at(), count, shade);
            EXPECT_EQ(laid.bytes, blended.bytes) << describe(plain, "overUniform", start, count);
        }
}

}  // namespace
}  // namespace engine::spans
