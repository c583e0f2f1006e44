/*
 * Plays the game's music and effects through the page's sb_sound_* functions. BrowserSoundPlayer
 * finds each file with locateSound, brings its numbers into range and passes them on; the playing
 * itself, and whether an effect has ended, is the page's to know. The player keeps just the music
 * volume and the last handle given out. News comes back the other way through sb_sound_heard,
 * which turns the page's codes into `audio` events.
 */
#include "engine/backends/web/WebSound.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "engine/base/EventLog.h"
#include "engine/services/SoundEventRecorder.h"
#include "engine/services/SoundFiles.h"

extern "C" {
void sb_sound_init();
void sb_sound_music_play(const char* path, int loop);
void sb_sound_music_pause();
void sb_sound_music_resume();
void sb_sound_music_volume(double volume);
void sb_sound_effect_play(unsigned handle, const char* path, int loop, double pitch, double pan,
                          double gain);
void sb_sound_effect_stop(unsigned handle);
void sb_sound_effect_stop_all();
void sb_sound_effect_pause_all(int paused);
// 0 over, 1 sounding (or still loading), 2 paused.
int sb_sound_effect_state(unsigned handle);
}

namespace engine {
namespace {

class BrowserSoundPlayer final : public SoundPlayer {
  public:
    void playMusic(const std::string& file, bool loop) override {
        // A missing track stops the old one, as a new track replaces it.
        auto path = locateSound(file);
        sb_sound_music_play(path ? path->c_str() : "", loop ? 1 : 0);
    }
    void pauseMusic() override { sb_sound_music_pause(); }
    void resumeMusic() override { sb_sound_music_resume(); }
    void setMusicVolume(float volume01) override {
        // Kept after clamping, so musicVolume() answers with the level the page was given, not the
        // one asked for.
        volume_ = clampSoundLevel(volume01);
        sb_sound_music_volume(volume_);
    }
    float musicVolume() const override { return volume_; }

    SoundHandle playEffect(const std::string& file, bool loop, float pitch, float pan,
                           float gain) override {
        // When the counter wraps round to 0 it steps once more, to 1, so that no effect is ever
        // given the handle 0.
        if (++lastHandle_ == 0) ++lastHandle_;
        // The same ranges as the desktop's mixer.
        const float rate = std::isfinite(pitch) ? std::clamp(pitch, 0.25f, 4.0f) : 1.0f;
        // std::clamp would let a NaN through, so finiteness is tested first: a pitch of 9 becomes
        // 4 and a pan of -3 becomes -1, but a NaN pitch plays at 1 and a NaN pan in the middle.
        const float side = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
        // A file that is not found starts nothing, yet its handle is used up and returned like any
        // other.
        if (auto path = locateSound(file))
            sb_sound_effect_play(lastHandle_, path->c_str(), loop ? 1 : 0, rate, side,
                                 clampSoundLevel(gain));
        return lastHandle_;
    }
    void stopEffect(SoundHandle h) override { sb_sound_effect_stop(h); }
    void stopAllEffects() override { sb_sound_effect_stop_all(); }
    void pauseAllEffects() override { sb_sound_effect_pause_all(1); }
    void resumeAllEffects() override { sb_sound_effect_pause_all(0); }
    EffectState effectState(SoundHandle h) const override {
        switch (sb_sound_effect_state(h)) {
            case 1:
                return EffectState::Sounding;
            case 2:
                return EffectState::Paused;
            // Any answer but 1 or 2 counts as over.
            default:
                return EffectState::Over;
        }
    }

  private:
    float volume_ = 1.0f;
    SoundHandle lastHandle_ = 0;
};

}  // namespace

std::unique_ptr<SoundPlayer> makeWebSoundPlayer() {
    // The page's side is set up before there is a player that could call it.
    sb_sound_init();
    return recordSoundEvents(std::make_unique<BrowserSoundPlayer>());
}

}  // namespace engine

// What the player can hear, from WebSound.js, into the page's log: the audio
// context suspended (0) or running (1), the music playing (2) or paused (3).
extern "C" EMSCRIPTEN_KEEPALIVE void sb_sound_heard(int what) {
    switch (what) {
        case 0:
        case 1:
            engine::emitEvent("audio", {{"context", what == 1 ? "running" : "suspended"}});
            break;
        case 2:
        case 3:
            engine::emitEvent("audio", {{"music", what == 2 ? "playing" : "paused"}});
            break;
        default:
            break;
    }
}
