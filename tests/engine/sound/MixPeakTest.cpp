// The loudest moments of play, mixed with the game's own sounds at the levels
// the desktop player gives them, through the player's output stage.

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "engine/backends/desktop/OutputLimiter.h"
#include "engine/backends/desktop/SdlSound.h"
#include "engine/services/SoundFiles.h"
#include "tests/engine/sound/SoundTestSupport.h"

using namespace engine;

namespace {

struct Part {
    const char* file;
    bool music;  // played as the music at the game's volume, else as an effect of gain 1
};

// Interleaved stereo floats, as the opened mixer decodes them.
class Decoded {
  public:
    explicit Decoded(const std::string& file) {
        std::optional<std::string> path = locateSound(file);
        if (path) chunk_ = Mix_LoadWAV(path->c_str());
    }
    ~Decoded() {
        if (chunk_) Mix_FreeChunk(chunk_);
    }
    Decoded(const Decoded&) = delete;
    Decoded& operator=(const Decoded&) = delete;
    bool ok() const { return chunk_ != nullptr; }
    std::span<const float> samples() const {
        return {reinterpret_cast<const float*>(chunk_->abuf), chunk_->alen / sizeof(float)};
    }
    // The frame of the loudest sample.
    size_t peakFrame() const {
        auto s = samples();
        auto at = std::max_element(s.begin(), s.end(),
                                   [](float a, float b) { return std::abs(a) < std::abs(b); });
        return size_t(at - s.begin()) / 2;
    }

  private:
    Mix_Chunk* chunk_ = nullptr;
};

float peakOf(std::span<const float> s) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    return peak;
}

class MixPeakTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setAssetRoot(SHELLBRIGHT_BINARY_DIR "/assets");
        resetMissingFileCount();
    }

    // Mixes the parts as the mixer does, each at its player's volume, with
    // their loudest samples on one frame (worse than any real timing), and
    // returns the sum before the output stage.
    std::vector<float> mix(const std::vector<Part>& parts) {
        std::vector<std::unique_ptr<Decoded>> sounds;
        size_t lead = 0, tail = 0;
        for (const Part& p : parts) {
            sounds.push_back(std::make_unique<Decoded>(p.file));
            EXPECT_TRUE(sounds.back()->ok()) << p.file;
            if (!sounds.back()->ok()) return {};
            const size_t frames = sounds.back()->samples().size() / 2;
            lead = std::max(lead, sounds.back()->peakFrame());
            tail = std::max(tail, frames - sounds.back()->peakFrame());
        }
        std::vector<float> out((lead + tail) * 2, 0.0f);
        for (size_t i = 0; i < parts.size(); ++i) {
            auto s = sounds[i]->samples();
            const size_t start = lead - sounds[i]->peakFrame();
            // The music plays at the volume the game sets when the sound is on.
            const int volume = parts[i].music ? musicMixerVolume(0.5f) : effectMixerVolume(1.0f);
            SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out.data() + start * 2),
                               reinterpret_cast<const Uint8*>(s.data()), AUDIO_F32SYS,
                               Uint32(s.size() * sizeof(float)), volume);
        }
        return out;
    }

    // Runs the mix through the output stage in callback-sized blocks, with
    // silence after it to let the look-ahead out.
    static std::vector<float> limited(std::vector<float> mixed, OutputLimiter& limiter) {
        mixed.resize(mixed.size() + size_t(limiter.latencyFrames()) * 2, 0.0f);
        for (size_t at = 0; at < mixed.size(); at += 2048) {
            const size_t n = std::min<size_t>(2048, mixed.size() - at);
            limiter.process(std::span<float>(mixed.data() + at, n));
        }
        return mixed;
    }
};

TEST_F(MixPeakTest, ThePileUpsOfPlayStayBelowFullScale) {
    SdlSoundPlayer player;
    ASSERT_TRUE(player.hasAudio());
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    ASSERT_EQ(format, AUDIO_F32SYS);
    ASSERT_EQ(channels, 2);

    struct Case {
        const char* what;
        std::vector<Part> parts;
        // Whether the sum alone already stays below the ceiling, so that the
        // limiter leaves it as it is.
        bool withinHeadroom;
    };
    const std::vector<Case> cases = {
        {"a spa step's reward and voice over the music",
         {{"BG_Sound.mp3", true}, {"UseDress.mp3", false}, {"vocal_5.mp3", false}},
         true},
        {"a dress-up item: its sparkle, tap and voice over the music",
         {{"BG_Sound.mp3", true},
          {"ParticleSound2.mp3", false},
          {"item_selection.mp3", false},
          {"vocal_2.mp3", false}},
         false},
        // The worst the game makes: a scrub finishing under the sponge's loop
        // while the gift popup opens on a second finger, over the music.
        {"a reward on a tool's loop and the gift popup",
         {{"BG_Sound.mp3", true},
          {"Scrubber.mp3", false},
          {"UseDress.mp3", false},
          {"vocal_5.mp3", false},
          {"PopUpSound.mp3", false},
          {"necklessparticle.mp3", false},
          {"tapbutton.mp3", false}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> mixed = mix(c.parts);
        ASSERT_FALSE(mixed.empty());
        const float raw = peakOf(mixed);
        OutputLimiter limiter(channels, frequency);
        std::vector<float> out = limited(mixed, limiter);
        const float peak = peakOf(out);
        EXPECT_LE(peak, OutputLimiter::kCeiling * 1.0001f) << "raw " << raw;
        EXPECT_LT(peak, 1.0f);
        if (c.withinHeadroom) {
            EXPECT_LT(raw, OutputLimiter::kCeiling);
            // Untouched, only later by the look-ahead.
            const size_t late = size_t(limiter.latencyFrames()) * 2;
            for (size_t i = 0; i < mixed.size(); i += 997) ASSERT_EQ(out[i + late], mixed[i]) << i;
        } else {
            EXPECT_GT(raw, 1.0f) << "no longer a pile-up; pick a louder one";
        }
    }
    EXPECT_EQ(missingFileCount(), 0);
}

// However many sounds pile up, and whatever they hold.
TEST(OutputLimiterTest, HoldsAnyInputBelowTheCeilingAndRecovers) {
    OutputLimiter limiter(2, 44100);
    std::vector<float> block(2048);
    float peak = 0;
    for (int k = 0; k < 40; ++k) {
        for (size_t i = 0; i < block.size(); ++i) {
            // Ten full-scale sounds at once, a broken sample among them.
            block[i] = 10.0f * std::sin(float(i + size_t(k) * block.size()) * 0.05f);
            if (k == 3 && i == 100) block[i] = std::nanf("");
        }
        limiter.process(block);
        peak = std::max(peak, peakOf(block));
    }
    EXPECT_LE(peak, OutputLimiter::kCeiling * 1.0001f);
    // Then a quiet sound comes back at its own level within a second.
    for (int k = 0; k < 44; ++k) {
        std::fill(block.begin(), block.end(), 0.25f);
        limiter.process(block);
    }
    EXPECT_NEAR(block.back(), 0.25f, 0.01f);
}

}  // namespace
