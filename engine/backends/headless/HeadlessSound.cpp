#include "engine/backends/headless/HeadlessSound.h"

#include "engine/services/SoundEventRecorder.h"
#include "engine/services/SoundFiles.h"

namespace engine {
namespace {

class SilentSoundPlayer final : public SoundPlayer {
  public:
    void playMusic(const std::string& file, bool) override { locateSound(file); }
    void pauseMusic() override {}
    void resumeMusic() override {}
    void setMusicVolume(float volume01) override { volume_ = clampSoundLevel(volume01); }
    float musicVolume() const override { return volume_; }

    SoundHandle playEffect(const std::string& file, bool, float, float, float) override {
        locateSound(file);
        if (++lastHandle_ == 0) ++lastHandle_;
        return lastHandle_;
    }
    void stopEffect(SoundHandle) override {}
    void stopAllEffects() override {}

  private:
    float volume_ = 1.0f;
    SoundHandle lastHandle_ = 0;
};

}  // namespace

std::unique_ptr<SoundPlayer> makeHeadlessSoundPlayer() {
    return recordSoundEvents(std::make_unique<SilentSoundPlayer>());
}

}  // namespace engine
