#include "engine/backends/headless/HeadlessSound.h"

#include <unordered_set>

#include "engine/services/SoundEventRecorder.h"
#include "engine/services/SoundFiles.h"

namespace engine {
namespace {

class SilentSoundPlayer final : public SoundPlayer {
  public:
    // Looked up only so that a missing file is reported as the window's player reports it.
    void playMusic(const std::string& file, bool) override { static_cast<void>(locateSound(file)); }
    void pauseMusic() override {}
    void resumeMusic() override {}
    void setMusicVolume(float volume01) override { volume_ = clampSoundLevel(volume01); }
    float musicVolume() const override { return volume_; }

    SoundHandle playEffect(const std::string& file, bool loop, float, float, float) override {
        // Zero is skipped if the counter wraps, so no effect gets it. A missing file still uses up
        // a handle, which then reads as Over.
        if (++lastHandle_ == 0) ++lastHandle_;
        // Nothing sounds here, so a single play has no length: it is over at
        // once. A loop sounds until it is stopped.
        if (locateSound(file) && loop) loops_.insert(lastHandle_);
        return lastHandle_;
    }
    void stopEffect(SoundHandle h) override { loops_.erase(h); }
    void stopAllEffects() override { loops_.clear(); }
    void pauseAllEffects() override { paused_ = true; }
    void resumeAllEffects() override { paused_ = false; }
    EffectState effectState(SoundHandle h) const override {
        // Tested before the pause, so a finished or unknown handle is Over even while effects are
        // paused.
        if (!loops_.count(h)) return EffectState::Over;
        return paused_ ? EffectState::Paused : EffectState::Sounding;
    }

  private:
    float volume_ = 1.0f;
    SoundHandle lastHandle_ = 0;
    std::unordered_set<SoundHandle> loops_;
    bool paused_ = false;
};

}  // namespace

std::unique_ptr<SoundPlayer> makeHeadlessSoundPlayer() {
    return recordSoundEvents(std::make_unique<SilentSoundPlayer>());
}

}  // namespace engine
