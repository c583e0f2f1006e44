// Cost of a frame of particles and of posing a skeleton.
//   bench_fx --benchmark_filter=Particles

#include <benchmark/benchmark.h>

#include <string>

#include "engine/fx/ParticleEmitter.h"
#include "engine/fx/Skeleton.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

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

}  // namespace

BENCHMARK_MAIN();
