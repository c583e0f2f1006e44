#include "engine/fx/ParticleConfig.h"

#include <algorithm>
#include <cmath>

#include "engine/fx/PropertyList.h"

// Reading choices where the file form leaves room:
// - Particles are emitted at maxParticles / particleLifespan a second; a
//   file without a lifespan emits nothing.
// - A number that cannot be read, or is beyond ±1e7, counts as left out (0).
// - Blend pairs other than the four that mean normal or additive are drawn
//   normally; our renderer has no general blend equation.
// - positionType: 0 or absent free, 1 relative, 2 grouped; others free.
// - Spin (rotationStart/End) turns particles clockwise, as node rotation
//   does; a particle of size s shows its picture scaled by s / picture width.
// - In radial mode each particle circles its own spawn point (the source
//   moved by the position variance).
// - Embedded pictures may be PNG, gzip- or zlib-packed (or not packed at all);
//   TIFF is recognised but not decoded, so the emitter draws nothing and the
//   picture counts as missing.

namespace engine {
namespace {

constexpr int kGlOne = 1, kGlSrcAlpha = 770;

ColorF readColor(const PropertyList& p, std::string_view prefix) {
    auto channel = [&](const char* suffix) { return p.number(std::string(prefix) + suffix); };
    return {channel("Red"), channel("Green"), channel("Blue"), channel("Alpha")};
}

}  // namespace

BlendMode blendModeForFactors(int source, int destination) {
    bool sourceKnown = source == kGlSrcAlpha || source == kGlOne;
    if (sourceKnown && destination == kGlOne) return BlendMode::Additive;
    return BlendMode::Normal;
}

// Every number the file leaves out or leaves empty reads as 0, as the file
// format has it: a file without `duration` emits for no time at all.
std::optional<ParticleConfig> parseParticleConfig(std::string_view plistText) {
    auto list = parsePropertyList(plistText);
    if (!list) return std::nullopt;
    const PropertyList& p = *list;
    ParticleConfig c;
    c.mode = p.number("emitterType") == 1 ? EmitterMode::Radial : EmitterMode::Gravity;
    c.maxParticles =
        int(std::clamp(p.number("maxParticles"), 0.0f, float(kMaxParticlesPerEmitter)));
    c.duration = p.number("duration");
    c.lifespan = std::max(0.0f, p.number("particleLifespan"));
    c.lifespanVariance = p.number("particleLifespanVariance");
    c.angle = p.number("angle");
    c.angleVariance = p.number("angleVariance");
    c.sourceVariance = {p.number("sourcePositionVariancex"), p.number("sourcePositionVariancey")};
    c.startSize = p.number("startParticleSize");
    c.startSizeVariance = p.number("startParticleSizeVariance");
    c.finishSize = p.number("finishParticleSize");
    c.finishSizeVariance = p.number("finishParticleSizeVariance");
    c.startSpin = p.number("rotationStart");
    c.startSpinVariance = p.number("rotationStartVariance");
    c.endSpin = p.number("rotationEnd");
    c.endSpinVariance = p.number("rotationEndVariance");
    c.startColor = readColor(p, "startColor");
    c.startColorVariance = readColor(p, "startColorVariance");
    c.finishColor = readColor(p, "finishColor");
    c.finishColorVariance = readColor(p, "finishColorVariance");
    c.blend = blendModeForFactors(int(p.number("blendFuncSource")),
                                  int(p.number("blendFuncDestination")));
    switch (int(p.number("positionType"))) {
        case 1:
            c.positionType = ParticlePositionType::Relative;
            break;
        case 2:
            c.positionType = ParticlePositionType::Grouped;
            break;
        default:
            c.positionType = ParticlePositionType::Free;
            break;
    }

    c.gravity = {p.number("gravityx"), p.number("gravityy")};
    c.speed = p.number("speed");
    c.speedVariance = p.number("speedVariance");
    c.radialAccel = p.number("radialAcceleration");
    c.radialAccelVariance = p.number("radialAccelVariance");
    c.tangentialAccel = p.number("tangentialAcceleration");
    c.tangentialAccelVariance = p.number("tangentialAccelVariance");

    c.startRadius = p.number("maxRadius");
    c.startRadiusVariance = p.number("maxRadiusVariance");
    c.endRadius = p.number("minRadius");
    c.endRadiusVariance = p.number("minRadiusVariance");
    c.spinPerSecond = p.number("rotatePerSecond");
    c.spinPerSecondVariance = p.number("rotatePerSecondVariance");

    if (auto* t = p.text("textureFileName")) c.textureFileName = *t;
    if (auto* t = p.text("textureImageData")) c.textureImageData = *t;
    return c;
}

}  // namespace engine
