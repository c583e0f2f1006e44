// Software renderer figures: a heavy frame against a plain cairo painter,
// brush erasing into a render target, and a snapshot. Run on one core:
//   taskset -c 2 build/bench/bench_render --benchmark_repetitions=5
//
// Sections: [scene] the heavy frame; [frame] ours vs cairo; [erase]; [snapshot];
// [pixman] the compositor reference figures the core was chosen against.

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <random>

#include "engine/render/FrameRenderer.h"
#include "engine/render/PixelSpans.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Snapshot.h"
#include "engine/render/SoftwareRenderer.h"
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
    HeavyScene() {
        setVisibleSize({float(kW), float(kH)});
        auto* layer = root.addChild(std::make_unique<Layer>());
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

// ---- [frame] ----------------------------------------------------------------

void BM_HeavyFrame(benchmark::State& state) {
    HeavyScene scene;
    Image frame(kW, kH);
    for (auto _ : state) {
        renderFrameInto(frame, scene.root);
        benchmark::DoNotOptimize(frame.rgba.data());
    }
}
BENCHMARK(BM_HeavyFrame)->Unit(benchmark::kMillisecond);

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

#if SHELLBRIGHT_HAVE_CAIRO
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

// Argument 1: at fractional positions.
void BM_EraseStamps(benchmark::State& state) {
    RenderTarget cover(kW, kH);
    cover.clear({90, 160, 200, 255});
    Scene world;
    auto* brush = world.addChild(std::make_unique<Sprite>(
        std::make_shared<Texture>("brush", softDisc(96, {255, 255, 255, 255}))));
    brush->setBlend(BlendMode::Erase);
    cover.setAlphaOnlyWrite(true);
    auto pts = stampPoints(state.range(0) != 0);
    for (auto _ : state) {
        cover.begin();
        for (Vec2 p : pts) {
            brush->setPosition(p);
            cover.drawNode(*brush);
        }
        cover.end();
        benchmark::DoNotOptimize(cover.image().rgba.data());
    }
}
BENCHMARK(BM_EraseStamps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
