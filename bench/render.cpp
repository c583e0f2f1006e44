// Software renderer figures: a heavy frame against plain cairo and pixman
// painters, brush erasing into a render target, and a snapshot. Run on one core:
//   taskset -c 2 build/bench/bench_render --benchmark_repetitions=5
//
// With SHELLBRIGHT_FRAME_CHECK=DIR set, the heavy frame and the erase cases
// time nothing: each writes DIR/<case>.sums, a checksum of every picture it
// made, so that two builds can be shown to draw the same pixels (`cmp` the
// folders). Run them alone: --benchmark_filter='HeavyFrame$|Erase'. The
// pixman peer writes its picture too, to show that it draws the same frame.
//
// Sections: [scene] the heavy frame; [check]; [frame] ours vs cairo and pixman;
// [erase]; [snapshot]; [pixman] the compositor reference figures the core was
// chosen against.

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "engine/render/FrameThreads.h"
#include "engine/render/PixelSpans.h"
#include "engine/render/Png.h"
#include "engine/render/PngSaver.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/FrameRenderer.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#if SHELLBRIGHT_HAVE_CAIRO
#include <cairo.h>
#endif

using namespace engine;

namespace {

constexpr int kW = 768, kH = 1024;

void put(Image& img, int x, int y, Color4B c) {
    uint32_t p = spans::packPremultiplied(c);
    for (int i = 0; i < 4; ++i) img.pixel(x, y)[i] = uint8_t(p >> (8 * i));
}

Image gradient(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) put(img, x, y, {uint8_t(x), uint8_t(y), uint8_t(x ^ y), 255});
    return img;
}

Image softDisc(int size, Color4B c) {
    Image img(size, size);
    float mid = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x + 0.5f - mid, y + 0.5f - mid) / mid;
            float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            put(img, x, y, {c.r, c.g, c.b, uint8_t(std::lround(a * a * c.a))});
        }
    return img;
}

// ---- [scene] ----------------------------------------------------------------

struct HeavyScene {
    Scene root;
    Node* layer = nullptr;
    HeavyScene() {
        setVisibleSize({float(kW), float(kH)});
        layer = root.addChild(std::make_unique<Layer>());
        layer->setScaleY(0.8f);
        auto* bg = layer->addChild(
            std::make_unique<Sprite>(std::make_shared<Texture>("bg", gradient(kW, kH))));
        bg->setPosition(kW / 2.0f, kH / 2.0f);
        bg->setScale(1.0f, 1.3f);
        std::mt19937 rng(7);
        for (int i = 0; i < 12; ++i) {
            Image overlay(kW, kH);
            int ox = int(rng() % (kW - 200)), oy = int(rng() % (kH - 200));
            for (int y = oy; y < oy + 200; ++y)
                for (int x = ox; x < ox + 200; ++x)
                    put(overlay, x, y, {uint8_t(40 * i), 200, uint8_t(x), uint8_t(128 + 10 * i)});
            auto* s = layer->addChild(
                std::make_unique<Sprite>(std::make_shared<Texture>("overlay", std::move(overlay))));
            s->setPosition(kW / 2.0f, kH / 2.0f);
        }
        auto spark = std::make_shared<Texture>("spark", softDisc(32, {255, 220, 120, 255}));
        for (int i = 0; i < 150; ++i) {
            auto* p = layer->addChild(std::make_unique<Sprite>(spark));
            p->setPosition(float(rng() % kW), float(rng() % kH));
            p->setRotation(float(rng() % 360));
            p->setScale(0.6f + float(rng() % 100) / 100.0f);
            p->setOpacity(uint8_t(100 + rng() % 155));
            p->setBlend(BlendMode::Additive);
        }
    }
};

// ---- [check] ----------------------------------------------------------------

uint64_t checksum(const Image& img) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (uint8_t b : img.rgba) h = (h ^ b) * 1099511628211ull;
    return h;
}

// In frame-check mode, writes the sums to DIR/<name>.sums (and `last`, when
// given, to DIR/<name>.png to look at) and marks the case as not timed.
bool checkMode() {
    return std::getenv("SHELLBRIGHT_FRAME_CHECK") != nullptr;
}

void writeSums(benchmark::State& state, const std::string& name, const std::vector<uint64_t>& sums,
               const Image* last = nullptr) {
    const std::string base = std::string(std::getenv("SHELLBRIGHT_FRAME_CHECK")) + "/" + name;
    if (std::FILE* f = std::fopen((base + ".sums").c_str(), "w")) {
        for (uint64_t h : sums) std::fprintf(f, "%016llx\n", static_cast<unsigned long long>(h));
        std::fclose(f);
    }
    if (last && !savePng(*last, base + ".png"))
        std::fprintf(stderr, "cannot write %s.png\n", base.c_str());
    state.SkipWithError("sums written, nothing timed");
}

// The heavy frame as it is, then with its layer turned, mirrored and
// squashed, so that the backdrop and the overlays (large pictures, mostly
// clear) take the turned path too, entering and leaving the picture mid-row.
void checkHeavyFrames(benchmark::State& state, HeavyScene& scene) {
    struct Pose {
        float degrees, sx, sy;
    };
    constexpr Pose poses[] = {{0, 1, 0.8f},       {3, 1, 0.8f},      {30, 1, 0.8f},
                              {90, 1, 0.8f},      {135, 0.7f, 1.1f}, {200, -0.8f, 0.8f},
                              {300, 1.3f, 0.45f}, {-0.4f, 1, 1}};
    Image frame(kW, kH), asIs;
    std::vector<uint64_t> sums;
    for (const Pose& p : poses) {
        scene.layer->setRotation(p.degrees);
        scene.layer->setScale(p.sx, p.sy);
        renderFrameInto(frame, scene.root);
        sums.push_back(checksum(frame));
        if (asIs.empty()) asIs = frame;
    }
    writeSums(state, "HeavyFrame", sums, &asIs);
}

// ---- [frame] ----------------------------------------------------------------

void BM_HeavyFrame(benchmark::State& state) {
    HeavyScene scene;
    if (checkMode()) return checkHeavyFrames(state, scene);
    Image frame(kW, kH);
    for (auto _ : state) {
        renderFrameInto(frame, scene.root);
        benchmark::DoNotOptimize(frame.rgba.data());
    }
}
BENCHMARK(BM_HeavyFrame)->Unit(benchmark::kMillisecond);

// The heavy frame at twice the pixels a side (1536 × 2048), its layer moved by
// half a pixel every frame as a scene change or a fade redraws all of it:
// nothing is kept from the frame before. Drawn by 1, 2 or 3 threads in bands
// of rows (give the run as many cores: taskset -c 2,3,4).
void BM_HeavyFrameTwiceRedrawn(benchmark::State& state) {
    HeavyScene scene;
    setFrameThreads(int(state.range(0)));
    Image frame(kW * 2, kH * 2);
    Node& layer = *scene.root.children().front();
    const Vec2 at = layer.position();
    int n = 0;
    for (auto _ : state) {
        layer.setPosition(at.x + float(++n % 2) * 0.25f, at.y);
        renderFrameInto(frame, scene.root);
        benchmark::DoNotOptimize(frame.rgba.data());
    }
    setFrameThreads(0);
}
BENCHMARK(BM_HeavyFrameTwiceRedrawn)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

// The heavy frame's draws split by kind, to see where its time goes:
// 0 the clear alone, 1 background, 2 overlays, 3 sparks (each over the clear).
void BM_HeavyFramePart(benchmark::State& state) {
    HeavyScene scene;
    Node& layer = *scene.root.children().front();
    size_t n = layer.children().size();
    size_t from[] = {0, 0, 1, 13}, to[] = {0, 1, 13, n};
    size_t part = size_t(state.range(0));
    Affine layerWorld = layer.nodeToWorld();
    Image frame(kW, kH);
    for (auto _ : state) {
        renderFrameInto(frame, [&](Renderer& r) {
            for (size_t i = from[part]; i < to[part]; ++i)
                layer.children()[i]->visit(r, layerWorld);
        });
        benchmark::DoNotOptimize(frame.rgba.data());
    }
}
BENCHMARK(BM_HeavyFramePart)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Records what the scene asks for, so that cairo can paint the very same draws.
struct DrawRecorder : Renderer {
    struct Draw {
        const Texture* tex;
        Affine texelToWorld;
        DrawStyle style;
    };
    std::vector<Draw> draws;
    void drawTexture(const Texture& tex, const PixelRect&, const Affine& t,
                     const DrawStyle& s) override {
        draws.push_back({&tex, t, s});
    }
    void fillRect(const Rect&, Color4B) override {}
    void pushClip(const Rect&) override {}
    void popClip() override {}
};

#if SHELLBRIGHT_HAVE_CAIRO
void BM_HeavyFrameCairo(benchmark::State& state) {
    HeavyScene scene;
    DrawRecorder rec;
    scene.root.visit(rec, Affine::identity());
    Affine toPixel = SoftwareRenderer::designToPixels({float(kW), float(kH)}, kW, kH);
    std::map<const Texture*, cairo_surface_t*> surfaces;
    for (auto& d : rec.draws) {
        if (surfaces.count(d.tex)) continue;
        auto& img = const_cast<Image&>(d.tex->image());
        surfaces[d.tex] = cairo_image_surface_create_for_data(img.rgba.data(), CAIRO_FORMAT_ARGB32,
                                                              img.width, img.height, img.width * 4);
    }
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH);
    cairo_t* cr = cairo_create(target);
    for (auto _ : state) {
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        for (auto& d : rec.draws) {
            Affine m = toPixel * d.texelToWorld;
            cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
            cairo_save(cr);
            cairo_transform(cr, &cm);
            cairo_set_source_surface(cr, surfaces[d.tex], 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
            cairo_set_operator(cr, d.style.blend == BlendMode::Additive ? CAIRO_OPERATOR_ADD
                                                                        : CAIRO_OPERATOR_OVER);
            cairo_paint_with_alpha(cr, d.style.opacity / 255.0);
            cairo_restore(cr);
        }
        cairo_surface_flush(target);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    for (auto& [t, s] : surfaces) cairo_surface_destroy(s);
}
BENCHMARK(BM_HeavyFrameCairo)->Unit(benchmark::kMillisecond);
#endif

// pixman painting the same draws at its best: a source image made once for
// each draw with the draw's inverse as its transform and a bilinear filter,
// the opacity as a solid mask made once, and one composite per draw (OVER,
// ADD for the additive sparks) over the pixel box the texture's visible
// texels land on. The opaque backdrop is given as an opaque format padded at
// its edges, as ours clamps to its edge texels, so that pixman can copy it
// and, like ours, skip the frame's clear that it hides.
struct PixmanFrame {
    struct Draw {
        pixman_image_t* src;
        pixman_image_t* mask;  // none at full opacity
        pixman_op_t op;
        int x, y, w, h;
    };
    std::vector<Draw> draws;
    std::map<uint8_t, pixman_image_t*> masks;
    Image target{kW, kH};
    pixman_image_t* dst = nullptr;

    explicit PixmanFrame(const std::vector<DrawRecorder::Draw>& recorded) {
        dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH,
                                       reinterpret_cast<uint32_t*>(target.rgba.data()), kW * 4);
        Affine toPixel = SoftwareRenderer::designToPixels({float(kW), float(kH)}, kW, kH);
        for (const auto& d : recorded) {
            auto& img = const_cast<Image&>(d.tex->image());
            bool opaque = true;
            for (size_t i = 3; i < img.rgba.size() && opaque; i += 4) opaque = img.rgba[i] == 255;
            pixman_image_t* src = pixman_image_create_bits(
                opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, img.width, img.height,
                reinterpret_cast<uint32_t*>(img.rgba.data()), img.width * 4);
            Affine m = toPixel * d.texelToWorld;
            Affine inv = m.inverse();
            pixman_transform_t t;
            pixman_transform_init_identity(&t);
            t.matrix[0][0] = pixman_double_to_fixed(inv.a);
            t.matrix[0][1] = pixman_double_to_fixed(inv.c);
            t.matrix[0][2] = pixman_double_to_fixed(inv.tx);
            t.matrix[1][0] = pixman_double_to_fixed(inv.b);
            t.matrix[1][1] = pixman_double_to_fixed(inv.d);
            t.matrix[1][2] = pixman_double_to_fixed(inv.ty);
            pixman_image_set_transform(src, &t);
            pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
            pixman_image_set_repeat(src, opaque ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);
            PixelRect ink = d.tex->opaqueBounds();
            Rect box = m.applyToRect(
                {float(ink.x - 1), float(ink.y - 1), float(ink.w + 2), float(ink.h + 2)});
            int x0 = std::max(0, int(std::floor(box.minX())));
            int y0 = std::max(0, int(std::floor(box.minY())));
            int x1 = std::min(kW, int(std::ceil(box.maxX())));
            int y1 = std::min(kH, int(std::ceil(box.maxY())));
            if (x1 <= x0 || y1 <= y0) {
                pixman_image_unref(src);
                continue;
            }
            uint8_t opacity = d.style.opacity;
            pixman_image_t* mask = nullptr;
            if (opacity != 255) {
                auto& slot = masks[opacity];
                if (!slot) {
                    pixman_color_t c{0, 0, 0, uint16_t(opacity * 257)};
                    slot = pixman_image_create_solid_fill(&c);
                }
                mask = slot;
            }
            draws.push_back({src, mask,
                             d.style.blend == BlendMode::Additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER,
                             x0, y0, x1 - x0, y1 - y0});
        }
    }
    ~PixmanFrame() {
        for (auto& d : draws) pixman_image_unref(d.src);
        for (auto& [o, m] : masks) pixman_image_unref(m);
        pixman_image_unref(dst);
    }
    void draw() {
        for (const Draw& d : draws)
            pixman_image_composite32(d.op, d.src, d.mask, dst, d.x, d.y, 0, 0, d.x, d.y, d.w, d.h);
    }
};

void BM_HeavyFramePixman(benchmark::State& state) {
    HeavyScene scene;
    DrawRecorder rec;
    scene.root.visit(rec, Affine::identity());
    PixmanFrame frame(rec.draws);
    if (checkMode()) {
        // Its rounding differs from ours; the picture shows it draws the same frame.
        frame.draw();
        return writeSums(state, "HeavyFramePixman", {checksum(frame.target)}, &frame.target);
    }
    for (auto _ : state) {
        frame.draw();
        benchmark::DoNotOptimize(frame.target.rgba.data());
    }
}
BENCHMARK(BM_HeavyFramePixman)->Unit(benchmark::kMillisecond);

// ---- [erase] ----------------------------------------------------------------

// Whole-pixel positions; with `fractional`, finger positions between pixels.
std::vector<Vec2> stampPoints(bool fractional = false) {
    std::mt19937 rng(11);
    std::vector<Vec2> pts;
    for (int i = 0; i < 300; ++i) {
        Vec2 p{float(rng() % kW), float(rng() % kH)};
        if (fractional) p += {float(rng() % 1000) / 1000.0f, float(rng() % 1000) / 1000.0f};
        pts.push_back(p);
    }
    return pts;
}

// Argument 1: at fractional positions. Each stamp drawn as a sprite with the
// Erase blend, alpha-only.
void BM_EraseStamps(benchmark::State& state) {
    RenderTarget cover(kW, kH);
    cover.clear({90, 160, 200, 255});
    Scene world;
    auto* brush = world.addChild(std::make_unique<Sprite>(
        std::make_shared<Texture>("brush", softDisc(96, {255, 255, 255, 255}))));
    brush->setBlend(BlendMode::Erase);
    cover.setAlphaOnlyWrite(true);
    auto pts = stampPoints(state.range(0) != 0);
    auto erase = [&] {
        cover.begin();
        for (Vec2 p : pts) {
            brush->setPosition(p);
            cover.drawNode(*brush);
        }
        cover.end();
    };
    if (checkMode()) {
        erase();
        return writeSums(state, "EraseStamps" + std::to_string(state.range(0)),
                         {checksum(cover.image())});
    }
    for (auto _ : state) {
        erase();
        benchmark::DoNotOptimize(cover.image().rgba.data());
    }
}
BENCHMARK(BM_EraseStamps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Top-left corners of 96-pixel stamps centred on the points, on whole pixels
// of a target whose y runs down, as the face cover places them.
std::vector<PixelPoint> stampCorners(bool fractional) {
    std::vector<PixelPoint> corners;
    for (Vec2 p : stampPoints(fractional))
        corners.push_back({int(std::lround(p.x - 48)), int(std::lround(float(kH) - (p.y + 48)))});
    return corners;
}

// Brushes from one pixel wide to large, stamped partly off every edge of a
// target whose width is no multiple of four, at two opacities.
std::vector<uint64_t> eraseEdgeSums() {
    std::vector<uint64_t> sums;
    std::mt19937 rng(5);
    for (int size : {1, 2, 3, 5, 17, 96})
        for (uint8_t opacity : {uint8_t(255), uint8_t(140)}) {
            RenderTarget cover(203, 157);
            cover.clear({90, 160, 200, 255});
            Image brush = softDisc(size, {255, 255, 255, 255});
            std::vector<PixelPoint> corners;
            for (int i = 0; i < 60; ++i)
                corners.push_back(
                    {int(rng() % (203 + 2 * size)) - size, int(rng() % (157 + 2 * size)) - size});
            cover.eraseStamps(brush, corners, opacity);
            sums.push_back(checksum(cover.image()));
        }
    return sums;
}

// The same 300 stamps as one stroke through the batched eraser, as the face
// cover rubs out. Argument 1: from fractional finger positions.
void BM_EraseStampsBatched(benchmark::State& state) {
    RenderTarget cover(kW, kH);
    cover.clear({90, 160, 200, 255});
    Image brush = softDisc(96, {255, 255, 255, 255});
    auto corners = stampCorners(state.range(0) != 0);
    if (checkMode()) {
        cover.eraseStamps(brush, corners);
        std::vector<uint64_t> sums{checksum(cover.image())};
        if (state.range(0) == 0)
            for (uint64_t h : eraseEdgeSums()) sums.push_back(h);
        return writeSums(state, "EraseStampsBatched" + std::to_string(state.range(0)), sums);
    }
    for (auto _ : state) {
        cover.eraseStamps(brush, corners);
        benchmark::DoNotOptimize(cover.image().rgba.data());
    }
}
BENCHMARK(BM_EraseStampsBatched)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// ---- [snapshot] -------------------------------------------------------------

// UI-thread share: draw the scene into a picture and copy it out for the worker.
void BM_SnapshotUiThread(benchmark::State& state) {
    HeavyScene scene;
    RenderTarget shot(kW, kH);
    for (auto _ : state) {
        shot.clear({0, 0, 0, 255});
        shot.begin();
        shot.drawNode(scene.root);
        shot.end();
        Image copy = shot.copyImage();
        benchmark::DoNotOptimize(copy.rgba.data());
    }
}
BENCHMARK(BM_SnapshotUiThread)->Unit(benchmark::kMillisecond);

// Request to complete file, encoded and written on the worker.
void BM_SnapshotFileComplete(benchmark::State& state) {
    HeavyScene scene;
    Image frame = renderFrame(scene.root, kW, kH);
    std::string path =
        (std::filesystem::temp_directory_path() / "shellbright_bench_snapshot.png").string();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        savePngAsync(frame, path);
        waitForPendingSaves();
        deliverFinishedSaves();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_SnapshotFileComplete)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- [pixman] ---------------------------------------------------------------

pixman_image_t* wrap(Image& img) {
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, img.width, img.height,
                                    reinterpret_cast<uint32_t*>(img.rgba.data()), img.width * 4);
}

void BM_PixmanBilinearBackground(benchmark::State& state) {
    Image src = gradient(kW, kH), dst(kW, kH);
    pixman_image_t *s = wrap(src), *d = wrap(dst);
    pixman_transform_t t;
    pixman_transform_init_scale(&t, pixman_double_to_fixed(1.0), pixman_double_to_fixed(1 / 1.04));
    pixman_image_set_transform(s, &t);
    pixman_image_set_filter(s, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, 0, 0, kW, kH);
        benchmark::DoNotOptimize(dst.rgba.data());
    }
    pixman_image_unref(s);
    pixman_image_unref(d);
}
BENCHMARK(BM_PixmanBilinearBackground)->Unit(benchmark::kMillisecond);

void BM_PixmanEraseStamps(benchmark::State& state) {
    Image brush = softDisc(96, {255, 255, 255, 255}), dst = gradient(kW, kH);
    pixman_image_t *b = wrap(brush), *d = wrap(dst);
    auto pts = stampPoints();
    for (auto _ : state) {
        for (Vec2 p : pts)
            pixman_image_composite32(PIXMAN_OP_OUT_REVERSE, b, nullptr, d, 0, 0, 0, 0,
                                     int(p.x) - 48, kH - int(p.y) - 48, 96, 96);
        benchmark::DoNotOptimize(dst.rgba.data());
    }
    pixman_image_unref(b);
    pixman_image_unref(d);
}
BENCHMARK(BM_PixmanEraseStamps)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
