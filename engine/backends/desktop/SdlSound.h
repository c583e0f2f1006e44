#pragma once
// The desktop sound player, on SDL2_mixer. Files are decoded on a loader
// thread so that the UI never waits for the disk: an effect starts as soon as
// its file is ready, at once when it has been played before. Without an
// audio device the player stays silent and keeps every other promise.

#include <memory>

#include "engine/services/SoundPlayer.h"

namespace engine {

// How loud an effect of gain 1 is mixed. The game plays its music at half
// volume; effects sit below the other half, so that a reward and a voice
// over the music stay clear of full scale, and the output's limiter takes
// the rarer pile-ups (a reward over a tool's loop and the gift popup).
inline constexpr float kEffectLevel = 0.5f;
// The mixer volumes (0..128) the player gives an effect and the music.
int effectMixerVolume(float gain01);
int musicMixerVolume(float volume01);

struct SdlSoundOptions {
    // Effects that can sound together; one more is dropped, silently.
    int channels = 32;
};

// Only one player can own the mixer at a time; a second one is silent.
class SdlSoundPlayer final : public SoundPlayer {
  public:
    explicit SdlSoundPlayer(SdlSoundOptions options = {});
    ~SdlSoundPlayer() override;
    SdlSoundPlayer(const SdlSoundPlayer&) = delete;
    SdlSoundPlayer& operator=(const SdlSoundPlayer&) = delete;

    void playMusic(const std::string& file, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume01) override;
    float musicVolume() const override;
    SoundHandle playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                           float pan = 0.0f, float gain = 1.0f) override;
    void stopEffect(SoundHandle h) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    EffectState effectState(SoundHandle h) const override;

    // Whether an audio device opened.
    bool hasAudio() const;
    // Loading, sounding or paused.
    bool effectPlaying(SoundHandle h) const { return effectState(h) != EffectState::Over; }
    // Sounding and not paused.
    bool musicPlaying() const;
    // Blocks until every queued file has been decoded and started.
    void waitForLoads();
    // Blocks until the effect has ended or `limitSeconds` have passed; true when it ended.
    bool waitForEffectEnd(SoundHandle h, double limitSeconds);

    // Known to SdlSound.cpp only.
    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

// The player as the app uses it: an SdlSoundPlayer whose calls are also
// recorded as events.
std::unique_ptr<SoundPlayer> makeSdlSoundPlayer();

}  // namespace engine
