#pragma once
// What a particle description file says, read once and shared by the
// emitter. Angles are degrees counter-clockwise from +x; sizes in points;
// colours 0–1 with ± variances.

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

struct ColorF {
    float r = 1, g = 1, b = 1, a = 1;
};

enum class EmitterMode { Gravity, Radial };
// Free: particles stay where they were born in the world. Relative: they
// follow the emitter's parent. Grouped: they move with the emitter.
enum class ParticlePositionType { Free, Relative, Grouped };

struct ParticleConfig {
    EmitterMode mode = EmitterMode::Gravity;
    int maxParticles = 0;
    float duration = -1;  // seconds; negative emits forever
    float lifespan = 0, lifespanVariance = 0;
    float angle = 0, angleVariance = 0;
    Vec2 sourceVariance;
    float startSize = 0, startSizeVariance = 0;
    float finishSize = -1, finishSizeVariance = 0;  // -1 keeps the start size
    float startSpin = 0, startSpinVariance = 0, endSpin = 0, endSpinVariance = 0;
    ColorF startColor, startColorVariance{0, 0, 0, 0}, finishColor, finishColorVariance{0, 0, 0, 0};
    BlendMode blend = BlendMode::Normal;
    ParticlePositionType positionType = ParticlePositionType::Free;

    // Gravity mode.
    Vec2 gravity;
    float speed = 0, speedVariance = 0;
    float radialAccel = 0, radialAccelVariance = 0;
    float tangentialAccel = 0, tangentialAccelVariance = 0;

    // Radial mode.
    float startRadius = 0, startRadiusVariance = 0;
    float endRadius = 0, endRadiusVariance = 0;
    float spinPerSecond = 0, spinPerSecondVariance = 0;

    std::string textureFileName;
    std::string textureImageData;  // base64 of a gzip of a whole image file

    // Particles a second.
    float emissionRate() const { return lifespan > 0 ? float(maxParticles) / lifespan : 0; }
};

// Live particles are capped here whatever a file asks for.
constexpr int kMaxParticlesPerEmitter = 5000;
// No particle grows wider than the design space (768 points): a larger one
// would only hide the whole screen at a greater cost.
constexpr float kMaxParticleSize = 768;

// Nothing for bytes that are not a property list.
[[nodiscard]] std::optional<ParticleConfig> parseParticleConfig(std::string_view plistText);

// OpenGL blend factor pairs as our renderer's modes: (770 or 1, 771) is
// normal, (770 or 1, 1) additive; every other pair falls back to normal.
BlendMode blendModeForFactors(int source, int destination);

}  // namespace engine
