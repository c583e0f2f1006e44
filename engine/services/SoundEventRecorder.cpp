/*
 * Wraps one sound player in another that forwards each call and then writes a `music` or `effect`
 * event for the calls that change something. The two const queries, for the music volume and for
 * the state of an effect, pass straight through and log nothing. recordSoundEvents takes ownership
 * of the given player and returns the wrapper behind the same interface.
 */
#include "engine/services/SoundEventRecorder.h"

#include "engine/base/EventLog.h"

namespace engine {
namespace {

class SoundEventRecorder final : public SoundPlayer {
  public:
    explicit SoundEventRecorder(std::unique_ptr<SoundPlayer> inner) : inner_(std::move(inner)) {}

    // Each call goes through first so that a `missing` report precedes the
    // event of the silent sound it caused.
    void playMusic(const std::string& file, bool loop) override {
        inner_->playMusic(file, loop);
        emitEvent("music", {{"op", "play"}, {"file", file}, {"loop", loop}});
    }
    void pauseMusic() override {
        inner_->pauseMusic();
        emitEvent("music", {{"op", "pause"}});
    }
    void resumeMusic() override {
        inner_->resumeMusic();
        emitEvent("music", {{"op", "resume"}});
    }
    void setMusicVolume(float volume01) override {
        inner_->setMusicVolume(volume01);
        // Logs the volume read back from the inner player, not the argument, so a request of 1.5
        // shows as the 1 that a clamping player keeps.
        emitEvent("music", {{"op", "volume"}, {"volume", inner_->musicVolume()}});
    }
    float musicVolume() const override { return inner_->musicVolume(); }

    SoundHandle playEffect(const std::string& file, bool loop, float pitch, float pan,
                           float gain) override {
        SoundHandle h = inner_->playEffect(file, loop, pitch, pan, gain);
        // The handle exists only once the inner call has returned; it ties this event to a later
        // stop.
        emitEvent("effect", {{"op", "play"}, {"file", file}, {"loop", loop}, {"handle", h}});
        return h;
    }
    void stopEffect(SoundHandle h) override {
        inner_->stopEffect(h);
        emitEvent("effect", {{"op", "stop"}, {"handle", h}});
    }
    void stopAllEffects() override {
        inner_->stopAllEffects();
        emitEvent("effect", {{"op", "stop_all"}});
    }
    void pauseAllEffects() override {
        inner_->pauseAllEffects();
        emitEvent("effect", {{"op", "pause_all"}});
    }
    void resumeAllEffects() override {
        inner_->resumeAllEffects();
        emitEvent("effect", {{"op", "resume_all"}});
    }
    EffectState effectState(SoundHandle h) const override { return inner_->effectState(h); }

  private:
    // Used without a null check, so the wrapper needs a real player.
    std::unique_ptr<SoundPlayer> inner_;
};

}  // namespace

std::unique_ptr<SoundPlayer> recordSoundEvents(std::unique_ptr<SoundPlayer> player) {
    return std::make_unique<SoundEventRecorder>(std::move(player));
}

}  // namespace engine
