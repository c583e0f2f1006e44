#pragma once
// A particle effect read from a ".plist" description, simulated on the frame
// clock while the emitter is in the running scene.
//
// - Emits maxParticles / lifespan particles a second for `duration` seconds
//   (forever when negative), never more than maxParticles alive at once.
// - A missing or unreadable file gives a silent emitter that draws nothing.
// - The particles' chance comes from the emitter's own seed, so that a run
//   repeats exactly under the same game seed.
// - A frame draws at most kMaxParticleAreaPerFrame of particles, oldest
//   first; the rest sit that frame out, so that no file makes a frame cost
//   more than about one full-screen picture an emitter.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fx/FxRandom.h"
#include "engine/fx/ParticleConfig.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

// World area (points²) one emitter may cover in a frame: one design screen,
// more than any effect of the game can reach. A particle counts as the larger
// of the area it covers and its picture's texels (a shrunk picture is still
// read across), and at least kMinParticleArea, the cost of a draw however small.
constexpr double kMaxParticleAreaPerFrame = 768.0 * 1024.0;
constexpr double kMinParticleArea = 32.0 * 32.0;

class ParticleEmitter : public Node {
  public:
    // `config` null makes a silent emitter. `textureKey` names the texture
    // in the cache when the picture comes embedded in the description.
    ParticleEmitter(std::shared_ptr<const ParticleConfig> config, std::string_view textureKey);
    ParticleEmitter(std::shared_ptr<const ParticleConfig> config, std::string_view textureKey,
                    uint32_t seed);

    // The file is read and parsed once for every emitter made from it.
    static std::unique_ptr<ParticleEmitter> fromFile(std::string_view plistName);
    // `name` stands in for the file name (texture key, reports).
    static std::unique_ptr<ParticleEmitter> fromMemory(std::string_view plistText,
                                                       std::string_view name);
    static std::unique_ptr<ParticleEmitter> fromMemory(std::string_view plistText,
                                                       std::string_view name, uint32_t seed);

    // One step of the simulation; the emitter's own action calls it each frame.
    void advance(double dt);
    void stopEmitting();
    // Starts over: no particles, emitting again from time 0.
    void resetSystem();
    // The emitting time is over and the last particle has died.
    bool finished() const;
    bool emitting() const { return emitting_; }
    // Removes the emitter from its parent once it has finished.
    void setAutoRemoveOnFinish(bool v) { autoRemove_ = v; }
    size_t liveParticleCount() const { return particles_.size(); }
    void setSeed(uint32_t seed) { random_.reseed(seed); }

    bool silent() const { return !config_; }
    const ParticleConfig* config() const { return config_.get(); }
    const TexturePtr& texture() const { return texture_; }

    const char* typeName() const override { return "ParticleEmitter"; }
    void draw(Renderer& renderer, const Affine& world) override;

    struct Particle {
        // Where the particle's own space sits: the emitter's world transform
        // (free), its node-to-parent transform (relative) or identity
        // (grouped) at birth.
        Affine frame;
        Vec2 origin;  // spawn point in that space; radial orbits circle it
        Vec2 offset;  // from origin
        Vec2 velocity;
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, angularSpeed = 0, radius = 0, radiusSpeed = 0;  // radial, radians
        ColorF color, colorSpeed;
        float size = 0, sizeSpeed = 0;
        float spin = 0, spinSpeed = 0;
        float timeToLive = 0;
    };
    const std::vector<Particle>& particles() const { return particles_; }

  private:
    void loadTexture(std::string_view textureKey);
    void emitOne();
    void stepParticle(Particle& p, float dt) const;
    Affine birthFrame() const;
    Affine drawBase(const Affine& world) const;

    std::shared_ptr<const ParticleConfig> config_;
    TexturePtr texture_;
    std::vector<Particle> particles_;
    FxRandom random_;
    double elapsed_ = 0;
    double emitCounter_ = 0;
    bool emitting_ = true;
    bool autoRemove_ = false;
};

// The seed a new emitter takes when none is given: one draw from the game's
// random source, so that --seed fixes every effect.
uint32_t defaultEmitterSeed();

}  // namespace engine
