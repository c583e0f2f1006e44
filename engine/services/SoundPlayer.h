#pragma once
// Background music and sound effects. Every call is safe with any argument:
// a missing file plays as silence (after a `missing` report) and a handle that
// no longer names a playing effect is ignored, so it can never stop another
// effect. Thread: UI.

#include <string>

namespace engine {

// Names one effect for as long as the player lives; 0 = no sound.
using SoundHandle = unsigned;

// Over also covers a handle that never named a sound, or one whose file is missing.
enum class EffectState { Over, Sounding, Paused };

class SoundPlayer {
  public:
    virtual ~SoundPlayer() = default;

    // Replaces whatever music was playing; a new track is never paused.
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // Clamped to 0..1; applies to the current and every later track.
    virtual void setMusicVolume(float volume01) = 0;
    virtual float musicVolume() const = 0;

    // pitch 1 is the recorded speed; pan runs from -1 (left) to 1 (right); gain 0..1.
    virtual SoundHandle playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                                   float pan = 0.0f, float gain = 1.0f) = 0;
    virtual void stopEffect(SoundHandle h) = 0;
    virtual void stopAllEffects() = 0;
    // Rests every effect where it is, and any started before the resume, until
    // resumeAllEffects carries them on; stopping a resting effect ends it.
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    // An effect that is still loading counts as sounding.
    virtual EffectState effectState(SoundHandle h) const = 0;
};

// A volume, gain or pan magnitude held to 0..1 (NaN counts as 0).
inline float clampSoundLevel(float v) {
    return v > 0 ? (v < 1 ? v : 1) : 0;
}

}  // namespace engine
