/*
 * Simulates and draws one particle effect. The factories turn description text into a shared,
 * read-only config; the constructor then loads its picture and registers a frame action that calls
 * advance. That step ages and moves the living particles, drops the dead ones and only then
 * spawns, so a new particle is first moved on the following step. birthFrame and drawBase are two
 * halves of one product and have to change together. With a null config the constructor, advance
 * and draw skip the helpers that dereference it.
 */
#include "engine/fx/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/base/Assets.h"
#include "engine/fx/EmbeddedImage.h"
#include "engine/fx/FrameStep.h"
#include "engine/fx/ParticleFiles.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/services/Random.h"

namespace engine {
namespace {

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

ColorF clampColor(ColorF c) {
    return {clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a)};
}

// The channels draw in separate statements, r, g, b, a, because a seed's repeatability rests on
// that order. Clamping comes after the variance, so 0.9 shifted by 0.3 gives 1.
ColorF varied(const ColorF& base, const ColorF& variance, FxRandom& rnd) {
    ColorF c;
    c.r = base.r + variance.r * rnd.signedUnit();
    c.g = base.g + variance.g * rnd.signedUnit();
    c.b = base.b + variance.b * rnd.signedUnit();
    c.a = base.a + variance.a * rnd.signedUnit();
    return clampColor(c);
}

// Needs life above zero, which emitOne checks before calling. Going from 1 to 0.25 in 3 seconds
// gives -0.25 a second.
ColorF perSecond(const ColorF& from, const ColorF& to, float life) {
    return {(to.r - from.r) / life, (to.g - from.g) / life, (to.b - from.b) / life,
            (to.a - from.a) / life};
}

// The error_code overload makes a failed lookup read as absent instead of throwing.
bool assetFileExists(std::string_view name) {
    auto path = assetPath(name);
    std::error_code ec;
    return path && std::filesystem::is_regular_file(*path, ec);
}

// Embedded pictures are keyed by their description file: two files may embed
// different pictures under the same texture name.
std::string embeddedTextureKey(std::string_view plistName) {
    return std::string(plistName) + "#embedded";
}

std::shared_ptr<const ParticleConfig> parsed(std::string_view plistText) {
    auto config = parseParticleConfig(plistText);
    return config ? std::make_shared<const ParticleConfig>(std::move(*config)) : nullptr;
}

float clampSize(float size) {
    return std::clamp(size, 0.0f, kMaxParticleSize);
}

// Rounds to the nearest value: 0.5 becomes 127.5 and then 128, where a plain cast would give 127.
uint8_t toByte(float unit) {
    return uint8_t(std::lround(clamp01(unit) * 255.0f));
}

}  // namespace

uint32_t defaultEmitterSeed() {
    return randomSource().next32();
}

// The seed is drawn even for a null config, so a missing file does not shift the seeds of emitters
// made after it.
ParticleEmitter::ParticleEmitter(std::shared_ptr<const ParticleConfig> config,
                                 std::string_view textureKey)
    : ParticleEmitter(std::move(config), textureKey, defaultEmitterSeed()) {}

ParticleEmitter::ParticleEmitter(std::shared_ptr<const ParticleConfig> config,
                                 std::string_view textureKey, uint32_t seed)
    : config_(std::move(config)), random_(seed) {
    // Replaces the member's default of true, so that finished() holds from the start for a silent
    // emitter.
    emitting_ = config_ != nullptr;
    if (config_) {
        particles_.reserve(size_t(std::clamp(config_->maxParticles, 0, kMaxParticlesPerEmitter)));
        loadTexture(textureKey);
    }
    // A silent emitter runs too, so that one set to remove itself still goes.
    runAction(frameStep([this](double dt) { advance(dt); }));
}

std::unique_ptr<ParticleEmitter> ParticleEmitter::fromFile(std::string_view plistName) {
    // The key is a temporary string that lives until make_unique returns, so the constructor may
    // use the view but must not store it.
    auto emitter =
        std::make_unique<ParticleEmitter>(particleFile(plistName), embeddedTextureKey(plistName));
    // Named after its file, so that scene dumps and tests can tell effects apart.
    emitter->setName(std::string(plistName));
    return emitter;
}

std::unique_ptr<ParticleEmitter> ParticleEmitter::fromMemory(std::string_view plistText,
                                                             std::string_view name) {
    return std::make_unique<ParticleEmitter>(parsed(plistText), embeddedTextureKey(name));
}

std::unique_ptr<ParticleEmitter> ParticleEmitter::fromMemory(std::string_view plistText,
                                                             std::string_view name, uint32_t seed) {
    return std::make_unique<ParticleEmitter>(parsed(plistText), embeddedTextureKey(name), seed);
}

// Tries the named file, then the embedded picture. If neither gives a texture, draw shows nothing
// while the simulation still runs. Without embedded data the named file is requested unchecked,
// since there is nothing to fall back on.
void ParticleEmitter::loadTexture(std::string_view embeddedKey) {
    const std::string& fileName = config_->textureFileName;
    bool hasEmbedded = !config_->textureImageData.empty();
    // The named file wins when it is there; looking first keeps an absent
    // file that the embedded picture replaces from counting as missing.
    if (!fileName.empty() &&
        (!hasEmbedded || textureCache().contains(fileName) || assetFileExists(fileName))) {
        texture_ = textureCache().get(fileName);
        if (texture_ || !hasEmbedded) return;
    }
    if (!hasEmbedded) return;
    texture_ = textureCache().getOrMake(embeddedKey, [&]() -> std::optional<Image> {
        auto image = decodeEmbeddedImage(config_->textureImageData);
        if (!image)
            reportMissingFile(fileName.empty() ? embeddedKey : std::string_view(fileName),
                              "its embedded picture is not a PNG within the limits");
        return image;
    });
}

// Particles alive when emission stops live out their time, so this can stay false for a while
// after stopEmitting().
bool ParticleEmitter::finished() const {
    return !emitting_ && particles_.empty();
}

void ParticleEmitter::stopEmitting() {
    emitting_ = false;
}

// The random sequence is not rewound: a second run carries on from where the first left it unless
// setSeed is called too.
void ParticleEmitter::resetSystem() {
    particles_.clear();
    elapsed_ = 0;
    emitCounter_ = 0;
    emitting_ = config_ != nullptr;
}

void ParticleEmitter::advance(double dt) {
    // Written as !(dt > 0) so that NaN also counts as no time passing. Removal is checked here as
    // well, because a silent emitter never gets past this branch.
    if (!config_ || !(dt > 0)) {
        if (autoRemove_ && finished()) removeFromParent();
        return;
    }
    const ParticleConfig& c = *config_;
    float step = float(dt);
    for (auto& p : particles_) {
        p.timeToLive -= step;
        if (p.timeToLive > 0) stepParticle(p, step);
    }
    // Erasing before spawning lets the places of the dead be filled again in the same step.
    std::erase_if(particles_, [](const Particle& p) { return p.timeToLive <= 0; });

    if (emitting_) {
        // Emit only for the part of this step that lies inside the duration.
        double window = dt;
        // With a duration of 1, 0.98 elapsed and a step of 0.05, only 0.02 counts towards
        // emission. A negative duration leaves the window at the whole step.
        if (c.duration >= 0) window = std::clamp(c.duration - elapsed_, 0.0, dt);
        elapsed_ += dt;
        float rate = c.emissionRate();
        size_t cap = size_t(c.maxParticles);
        if (rate > 0 && cap > 0) {
            double interval = 1.0 / rate;
            // The counter carries unspent time between steps: at 50 particles a second the
            // interval is 0.02, so a step of 0.05 spawns two and keeps 0.01.
            emitCounter_ += window;
            while (emitCounter_ >= interval && particles_.size() < cap) {
                emitOne();
                emitCounter_ -= interval;
            }
            // Time owed while the pool is full is dropped, so that freed
            // places refill at the steady rate rather than in a burst.
            if (particles_.size() >= cap) emitCounter_ = std::min(emitCounter_, interval);
        }
        if (c.duration >= 0 && elapsed_ >= c.duration) emitting_ = false;
    }
    // Removal stays last so that no member is used once the emitter has left its parent.
    if (autoRemove_ && finished()) removeFromParent();
}

Affine ParticleEmitter::birthFrame() const {
    switch (config_->positionType) {
        case ParticlePositionType::Free:
            return nodeToWorld();
        case ParticlePositionType::Relative:
            return nodeToParent();
        case ParticlePositionType::Grouped:
            break;
    }
    return Affine::identity();
}

// Multiplied by a particle's frame, this decides what the particle follows. Free: when world
// equals nodeToWorld() the two cancel, so a particle born with the emitter at x 100 stays there
// after the emitter moves to 150. Relative: only the emitter's own transform cancels, so its
// parent still carries the particle. Grouped: nothing cancels, and the particle moves with the
// emitter.
Affine ParticleEmitter::drawBase(const Affine& world) const {
    switch (config_->positionType) {
        case ParticlePositionType::Free:
            return world * nodeToWorld().inverse();
        case ParticlePositionType::Relative:
            return world * nodeToParent().inverse();
        case ParticlePositionType::Grouped:
            break;
    }
    return world;
}

void ParticleEmitter::emitOne() {
    const ParticleConfig& c = *config_;
    FxRandom& r = random_;
    // Draws happen in one fixed order so that a seed always gives the same effect.
    float life = c.lifespan + c.lifespanVariance * r.signedUnit();
    Particle p;
    p.frame = birthFrame();
    // Braced values are evaluated left to right, so x is drawn before y.
    p.origin = {c.sourceVariance.x * r.signedUnit(), c.sourceVariance.y * r.signedUnit()};
    ColorF startColor = varied(c.startColor, c.startColorVariance, r);
    ColorF endColor = varied(c.finishColor, c.finishColorVariance, r);
    float startSize = clampSize(c.startSize + c.startSizeVariance * r.signedUnit());
    float endSize = clampSize(c.finishSize + c.finishSizeVariance * r.signedUnit());
    // A finish size of exactly -1 keeps the start size for the whole life. The test follows the
    // draw above, so the random sequence is the same either way.
    if (c.finishSize == -1) endSize = startSize;
    float startSpin = c.startSpin + c.startSpinVariance * r.signedUnit();
    float endSpin = c.endSpin + c.endSpinVariance * r.signedUnit();
    float angle = degToRad(c.angle + c.angleVariance * r.signedUnit());
    float speed = c.speed + c.speedVariance * r.signedUnit();
    float radialAccel = c.radialAccel + c.radialAccelVariance * r.signedUnit();
    float tangentialAccel = c.tangentialAccel + c.tangentialAccelVariance * r.signedUnit();
    float startRadius = c.startRadius + c.startRadiusVariance * r.signedUnit();
    float endRadius = c.endRadius + c.endRadiusVariance * r.signedUnit();
    float turn = c.spinPerSecond + c.spinPerSecondVariance * r.signedUnit();
    // All draws are done by now, so a particle dropped for having no lifetime uses up as many
    // numbers as one that is kept. The check also protects the divisions by life below.
    if (!(life > 0)) return;

    p.timeToLive = life;
    p.color = startColor;
    p.colorSpeed = perSecond(startColor, endColor, life);
    p.size = startSize;
    p.sizeSpeed = (endSize - startSize) / life;
    p.spin = startSpin;
    p.spinSpeed = (endSpin - startSpin) / life;
    if (c.mode == EmitterMode::Gravity) {
        p.velocity = Vec2{std::cos(angle), std::sin(angle)} * speed;
        p.radialAccel = radialAccel;
        p.tangentialAccel = tangentialAccel;
    } else {
        p.angle = angle;
        p.radius = startRadius;
        p.radiusSpeed = (endRadius - startRadius) / life;
        p.angularSpeed = degToRad(turn);
        // Set at birth because a particle can be drawn before its first stepParticle.
        p.offset = Vec2{std::cos(angle), std::sin(angle)} * startRadius;
    }
    particles_.push_back(p);
}

void ParticleEmitter::stepParticle(Particle& p, float dt) const {
    const ParticleConfig& c = *config_;
    if (c.mode == EmitterMode::Gravity) {
        // Radial and tangential pulls are about the emitter's source point.
        Vec2 fromSource = p.origin + p.offset;
        float distance = fromSource.length();
        // At the source point there is no direction, so both pulls become zero and only gravity
        // acts; dividing would give NaN. The tangent is the radial turned a quarter left: (1, 0)
        // gives (0, 1).
        Vec2 radial = distance > 0 ? fromSource / distance : Vec2{};
        Vec2 tangential{-radial.y, radial.x};
        Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + c.gravity;
        // The new velocity moves the particle in the same step; swapping these two lines would
        // alter the paths.
        p.velocity += accel * dt;
        p.offset += p.velocity * dt;
    } else {
        p.angle += p.angularSpeed * dt;
        p.radius += p.radiusSpeed * dt;
        p.offset = Vec2{std::cos(p.angle), std::sin(p.angle)} * p.radius;
    }
    p.color.r += p.colorSpeed.r * dt;
    p.color.g += p.colorSpeed.g * dt;
    p.color.b += p.colorSpeed.b * dt;
    p.color.a += p.colorSpeed.a * dt;
    p.size = clampSize(p.size + p.sizeSpeed * dt);
    p.spin += p.spinSpeed * dt;
}

void ParticleEmitter::draw(Renderer& renderer, const Affine& world) {
    if (!config_ || !texture_ || particles_.empty() || opacity() == 0) return;
    float w = float(texture_->width()), h = float(texture_->height());
    if (w <= 0 || h <= 0) return;
    PixelRect src{0, 0, texture_->width(), texture_->height()};
    // Texels (y down) centred on the particle, y up.
    const Affine centred{1, 0, 0, -1, -w / 2, h / 2};
    Affine base = drawBase(world);
    double room = kMaxParticleAreaPerFrame;
    // A picture larger than the budget still lets one particle through.
    // Counted in points, so that a picture made for a larger frame lets as
    // many particles through as its 1x picture does.
    const double points = double(texture_->scale()) * texture_->scale();
    // A 512 by 512 picture at scale 2 counts as 65536, so at most 12 of its particles fit in one
    // frame.
    const double texels = std::min(double(w) * h / points, kMaxParticleAreaPerFrame);
    for (const Particle& p : particles_) {
        float alpha = clamp01(p.color.a) * float(opacity()) / 255.0f;
        uint8_t shown = toByte(alpha);
        if (shown == 0 || p.size <= 0) continue;  // covers nothing
        // Size is the drawn width, and the height keeps the picture's proportions: a 64 by 32
        // picture at size 16 gets 0.25 and covers 16 by 8.
        float s = p.size / w;
        // The product below applies from right to left: centre the picture, scale, spin, move to
        // the particle, then pass through its birth frame and the base.
        Vec2 at = p.origin + p.offset;
        // Spin turns clockwise, as node rotation does.
        Affine m = base * p.frame * Affine::translation(at.x, at.y) * Affine::rotation(p.spin) *
                   Affine::scaling(s, s) * centred;
        // The determinant turns texel area into world area. Its sign only tells of mirroring,
        // which centred already does, hence the abs.
        double area =
            std::max({std::abs(double(m.determinant())) * w * h, texels, kMinParticleArea});
        // Skipping rather than stopping lets a smaller, later particle use room that a larger one
        // could not.
        if (!(area <= room)) continue;  // not a number either
        room -= area;
        DrawStyle style{
            shown, {toByte(p.color.r), toByte(p.color.g), toByte(p.color.b)}, config_->blend};
        renderer.drawTexture(*texture_, src, m, style);
    }
}

}  // namespace engine
