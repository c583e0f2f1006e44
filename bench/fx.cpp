// Cost of a frame of particles and of posing a skeleton, and of a title frame
// with the costliest particle files the parser accepts. Run on one core:
//   taskset -c 2 bench_fx --benchmark_filter=TitleFrame
// The title frame uses the real assets ($SHELLBRIGHT_ASSETS, else ../assets).

#include <benchmark/benchmark.h>

#include <string>

#include "BenchAssets.h"
#include "core/GameState.h"
#include "engine/app/SceneRunner.h"
#include "engine/fx/ParticleEmitter.h"
#include "engine/fx/Skeleton.h"
#include "engine/fx/SkeletonNode.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/FrameRenderer.h"
#include "engine/scene/Scene.h"
#include "shell/HelloWorld.h"

using namespace engine;

namespace {

class NullRenderer : public Renderer {
  public:
    void drawTexture(const Texture&, const PixelRect&, const Affine& m, const DrawStyle&) override {
        benchmark::DoNotOptimize(m);
    }
    void fillRect(const Rect&, Color4B) override {}
    void pushClip(const Rect&) override {}
    void popClip() override {}
};

std::string busyEmitter(int maxParticles) {
    auto key = [](const char* k, double v) {
        return std::string("<key>") + k + "</key><real>" + std::to_string(v) + "</real>";
    };
    return "<plist><dict>" + key("maxParticles", maxParticles) + key("particleLifespan", 2) +
           key("particleLifespanVariance", 0.5) + key("duration", -1) + key("speed", 80) +
           key("angleVariance", 180) + key("gravityy", -40) + key("radialAcceleration", 5) +
           key("startParticleSize", 16) + key("finishParticleSize", 4) + key("startColorAlpha", 1) +
           key("rotationEnd", 180) +
           "<key>textureFileName</key><string>bench_dot</string></dict></plist>";
}

void Particles(benchmark::State& state) {
    textureCache().put("bench_dot", Image(16, 16));
    auto e = ParticleEmitter::fromMemory(busyEmitter(int(state.range(0))), "bench", 1);
    for (int i = 0; i < 240; ++i) e->advance(1.0 / 60);  // fill the pool
    NullRenderer renderer;
    for (auto _ : state) {
        e->advance(1.0 / 60);
        e->draw(renderer, Affine::identity());
    }
    state.counters["live"] = double(e->liveParticleCount());
    textureCache().clear();
}
BENCHMARK(Particles)->Arg(100)->Arg(1000);

std::shared_ptr<const SkeletonData> chainSkeleton(int bones) {
    std::string json = R"({"skeleton": {"spine": "3.8.99"}, "bones": [{"name": "b0"})";
    for (int i = 1; i < bones; ++i)
        json += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" +
                std::to_string(i - 1) + R"(", "x": 10, "rotation": 3})";
    json += R"(], "animations": {"a": {"bones": {)";
    for (int i = 0; i < bones; ++i)
        json +=
            (i ? "," : "") + std::string(R"("b)") + std::to_string(i) +
            R"(": {"rotate": [{"angle": 0}, {"time": 1, "angle": 40}, {"time": 2, "angle": 0}]})";
    json += "}}}}";
    return std::make_shared<const SkeletonData>(*parseSkeletonJson(json, 1));
}

void SkeletonPose(benchmark::State& state) {
    Skeleton s(chainSkeleton(int(state.range(0))));
    s.setAnimation("a", true);
    for (auto _ : state) {
        s.advance(1.0 / 60);
        benchmark::DoNotOptimize(s.bones().back().world);
    }
}
BENCHMARK(SkeletonPose)->Arg(30);

// A frame of 1000 slots that each show the last of an atlas's regions: the
// argument is how many regions the atlas holds (155,000 fit its 4 MiB).
void SkeletonManyRegions(benchmark::State& state) {
    textureCache().put("bench_page.png", Image(32, 32));
    std::string atlas = "bench_page.png\nsize: 32,32\n";
    const int regions = int(state.range(0));
    for (int i = 0; i < regions; ++i) atlas += "r" + std::to_string(i) + "\nbounds:0,0,8,8\n";
    const std::string last = "r" + std::to_string(regions - 1);
    std::string slots, skin;
    for (int i = 0; i < 1000; ++i) {
        std::string n = "s" + std::to_string(i);
        slots += std::string(i ? "," : "") + R"({"name": ")" + n +
                 R"(", "bone": "root", "attachment": "a"})";
        skin += std::string(i ? "," : "") + R"(")" + n + R"(": {"a": {"path": ")" + last +
                R"(", "width": 8, "height": 8}})";
    }
    auto node = SkeletonNode::fromMemory(
        R"({"bones": [{"name": "root"}], "slots": [)" + slots +
            R"(], "skins": [{"name": "default", "attachments": {)" + skin + "}}]}",
        atlas);
    NullRenderer renderer;
    for (auto _ : state) node->draw(renderer, Affine::identity());
    textureCache().clear();
}
BENCHMARK(SkeletonManyRegions)->Arg(3)->Arg(155000)->Unit(benchmark::kMicrosecond);

// Particle files that the parser accepts and that cost the most to draw: the
// most particles, born at once and living long, spread over the screen,
// turned, half transparent (so no blend shortcut applies).
struct CostlyFile {
    double size;
    const char* texture;
};
constexpr CostlyFile kCostlyFiles[] = {
    {1e7, "mainscreenbg.png"},  // every size at the cap, a full-screen picture each
    {90, "fx_glow.png"},        // as many mid-sized glows as a frame lets through
};

std::string costlyEmitter(const CostlyFile& f) {
    auto key = [](const char* k, double v) {
        return std::string("<key>") + k + "</key><real>" + std::to_string(v) + "</real>";
    };
    return "<plist><dict>" + key("maxParticles", 1e7) + key("particleLifespan", 0.001) +
           key("particleLifespanVariance", 1e7) + key("duration", -1) +
           key("sourcePositionVariancex", 384) + key("sourcePositionVariancey", 512) +
           key("startParticleSize", f.size) + key("startParticleSizeVariance", f.size) +
           key("finishParticleSize", f.size) + key("rotationStart", 30) + key("rotationEnd", 60) +
           key("startColorRed", 1) + key("startColorGreen", 1) + key("startColorBlue", 1) +
           key("startColorAlpha", 0.5) + key("finishColorAlpha", 0.5) +
           "<key>textureFileName</key><string>" + f.texture + "</string></dict></plist>";
}

// The title screen after ten seconds, drawn at 768 × 1024. Arguments: how many
// emitters of a costly file join it at the title's emitter places, and which file.
void TitleFrame(benchmark::State& state) {
    bench::useAssets();
    core::resetGameState();
    setVisibleSize({768, 1024});
    sceneRunner().reset();
    sceneRunner().runFirstScene(shell::HelloWorld::scene());
    Node& title = *sceneRunner().runningScene()->children().front();
    const Vec2 places[] = {{23, 479}, {756, 479}, {368, 2}, {23, 361}, {756, 416}};
    const std::string file = costlyEmitter(kCostlyFiles[state.range(1)]);
    for (int i = 0; i < int(state.range(0)); ++i) {
        auto* e = title.addChild(ParticleEmitter::fromMemory(file, "costly", uint32_t(i + 1)), 6);
        e->setPosition(places[i]);
    }
    for (int i = 0; i < 600; ++i) sceneRunner().tick(1.0 / 60);
    Image frame(768, 1024);
    for (auto _ : state) {
        renderFrameInto(frame, *sceneRunner().runningScene());
        benchmark::DoNotOptimize(frame.rgba.data());
    }
    sceneRunner().reset();
    textureCache().clear();
}
BENCHMARK(TitleFrame)->Args({0, 0})->ArgsProduct({{1, 5}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
