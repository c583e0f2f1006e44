/*
 * Drives the desktop sound player through its public calls, with SDL's dummy driver standing in
 * for a real device and short fixture sounds as input. Play calls return before a sound has
 * loaded, so the tests act either before waitForLoads, to catch a sound still loading, or after
 * it, to check what has started. The fixture resets the process-wide state the tests share: the
 * driver variable, the asset root and the count of missing files.
 */
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdlib>

#include "engine/backends/desktop/SdlSound.h"
#include "tests/engine/sound/SoundTestSupport.h"

using namespace engine;

namespace {

// Generous: the dummy driver plays in real time and the blip lasts 60 ms.
constexpr double kEndLimitSeconds = 10.0;

class SdlSoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The last argument overwrites: the test without a device leaves its own driver name in
        // the process environment, and later tests would otherwise run silent.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        soundtest::useSoundFixtures();
    }
};

TEST_F(SdlSoundTest, PlaysMusicAndPausesAndResumesIt) {
    SdlSoundPlayer player;
    ASSERT_TRUE(player.hasAudio());
    player.setMusicVolume(0.5f);
    player.playMusic("hum.mp3", true);
    player.waitForLoads();
    EXPECT_TRUE(player.musicPlaying());
    player.pauseMusic();
    EXPECT_FALSE(player.musicPlaying());
    player.resumeMusic();
    EXPECT_TRUE(player.musicPlaying());
    EXPECT_EQ(player.musicVolume(), 0.5f);

    // A pause that comes while the next track is still loading holds for it.
    player.playMusic("blip.mp3", true);
    player.pauseMusic();
    // Without this wait the next check would pass merely because nothing had loaded yet.
    player.waitForLoads();
    EXPECT_FALSE(player.musicPlaying());
    EXPECT_EQ(missingFileCount(), 0);
}

TEST_F(SdlSoundTest, StopsEffectsByHandleAndAllAtOnce) {
    SdlSoundPlayer player;
    // All three loop, so none ends by itself and a handle that stops playing was stopped by a
    // call.
    SoundHandle a = player.playEffect("hum.mp3", true);
    SoundHandle b = player.playEffect("hum.mp3", true, 1.0f, -1.0f, 0.5f);
    SoundHandle high = player.playEffect("hum.mp3", true, 2.0f, 1.0f);
    player.waitForLoads();
    ASSERT_NE(a, b);
    EXPECT_TRUE(player.effectPlaying(a));
    EXPECT_TRUE(player.effectPlaying(b));
    EXPECT_TRUE(player.effectPlaying(high));

    // b plays the same file, so this shows that a stop goes by handle and not by file.
    player.stopEffect(a);
    EXPECT_FALSE(player.effectPlaying(a));
    EXPECT_TRUE(player.effectPlaying(b));

    // Cached now, so this one starts at once.
    SoundHandle c = player.playEffect("hum.mp3", true);
    EXPECT_TRUE(player.effectPlaying(c));
    player.stopAllEffects();
    EXPECT_FALSE(player.effectPlaying(b));
    EXPECT_FALSE(player.effectPlaying(c));
    EXPECT_FALSE(player.effectPlaying(high));
}

TEST_F(SdlSoundTest, APauseRestsEveryEffectUntilTheResume) {
    SdlSoundPlayer player;
    SoundHandle hum = player.playEffect("hum.mp3", true);
    SoundHandle high = player.playEffect("hum.mp3", true, 2.0f);
    player.waitForLoads();
    ASSERT_EQ(player.effectState(hum), EffectState::Sounding);

    player.pauseAllEffects();
    EXPECT_EQ(player.effectState(hum), EffectState::Paused);
    EXPECT_EQ(player.effectState(high), EffectState::Paused);
    // Started in the pause, cached or still to load: both wait for the resume.
    SoundHandle cached = player.playEffect("hum.mp3", true);
    SoundHandle loading = player.playEffect("blip.mp3", true);
    EXPECT_EQ(player.effectState(cached), EffectState::Paused);
    // Stopped while paused, so the resume below must not bring it back.
    player.stopEffect(high);
    player.waitForLoads();
    EXPECT_EQ(player.effectState(loading), EffectState::Paused);
    // SDL_mixer counts a paused channel as playing too, so equal counts mean that no channel is
    // sounding.
    EXPECT_EQ(Mix_Playing(-1), Mix_Paused(-1));

    player.resumeAllEffects();
    for (SoundHandle h : {hum, cached, loading})
        EXPECT_EQ(player.effectState(h), EffectState::Sounding);
    EXPECT_EQ(player.effectState(high), EffectState::Over);
    EXPECT_EQ(Mix_Paused(-1), 0);
}

// Each player opens the mixer afresh, and SDL counts its milliseconds from
// there: some of these pauses come in its first millisecond.
TEST_F(SdlSoundTest, APauseRightAfterTheMixerOpensStillRests) {
    for (int round = 0; round < 10; ++round) {
        SdlSoundPlayer player;
        SoundHandle hum = player.playEffect("hum.mp3", true);
        player.waitForLoads();
        // SDL_mixer keeps a channel's pause as a tick count in which zero means not paused, so a
        // pause at tick zero is the case to catch.
        player.pauseAllEffects();
        ASSERT_EQ(player.effectState(hum), EffectState::Paused) << "round " << round;
    }
}

TEST_F(SdlSoundTest, AnEffectStoppedWhileLoadingNeverStarts) {
    SdlSoundPlayer player;
    SoundHandle h = player.playEffect("hum.mp3", true);
    // The handle already works before the load ends, and the stop must outlast it.
    player.stopEffect(h);
    player.waitForLoads();
    EXPECT_FALSE(player.effectPlaying(h));
}

TEST_F(SdlSoundTest, AStaleHandleCannotStopTheSoundThatReusedItsChannel) {
    // A single channel forces hum onto the one blip has used, which makes blip's handle stale.
    SdlSoundPlayer player(SdlSoundOptions{.channels = 1});
    SoundHandle blip = player.playEffect("blip.mp3");
    ASSERT_TRUE(player.waitForEffectEnd(blip, kEndLimitSeconds));

    SoundHandle hum = player.playEffect("hum.mp3", true);
    player.waitForLoads();
    ASSERT_TRUE(player.effectPlaying(hum));
    player.stopEffect(blip);
    player.stopEffect(0);
    EXPECT_TRUE(player.effectPlaying(hum));
    player.stopEffect(hum);
    EXPECT_FALSE(player.effectPlaying(hum));
}

TEST_F(SdlSoundTest, MissingAndUndecodableFilesAreSilentAndReported) {
    SdlSoundPlayer player;
    player.playMusic("hum.mp3", true);
    player.waitForLoads();
    // A missing track replaces the one before with silence.
    player.playMusic("gone.mp3", true);
    // Checked with no wait: the old track is already silent when playMusic returns.
    EXPECT_FALSE(player.musicPlaying());
    SoundHandle missing = player.playEffect("nowhere.mp3");
    SoundHandle broken = player.playEffect("broken.mp3");
    player.waitForLoads();
    EXPECT_NE(missing, 0u);
    EXPECT_NE(broken, missing);
    EXPECT_FALSE(player.effectPlaying(missing));
    EXPECT_FALSE(player.effectPlaying(broken));
    // gone, nowhere and broken: a file that cannot be decoded counts like one that is absent.
    EXPECT_EQ(missingFileCount(), 3);
}

TEST_F(SdlSoundTest, WithoutADeviceEverythingIsSilentButStillAnswers) {
    // Replaces the driver set in SetUp, and must come before the player is built.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlSoundPlayer player;
    EXPECT_FALSE(player.hasAudio());
    SoundHandle a = player.playEffect("blip.mp3");
    SoundHandle b = player.playEffect("nowhere.mp3");
    player.playMusic("hum.mp3", true);
    player.setMusicVolume(2.0f);
    player.stopEffect(a);
    player.stopAllEffects();
    player.waitForLoads();
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, a);
    EXPECT_FALSE(player.effectPlaying(a));
    // The 2.0 set above is clamped to 1.0, even with no device open.
    EXPECT_EQ(player.musicVolume(), 1.0f);
    // Only nowhere.mp3 counts, so files are still looked up without a device.
    EXPECT_EQ(missingFileCount(), 1);
}

TEST_F(SdlSoundTest, ASecondPlayerIsSilentAndLeavesTheFirstAlone) {
    SdlSoundPlayer first;
    SoundHandle h = first.playEffect("hum.mp3", true);
    {
        // The inner block ends before the checks, so they cover the second player's destruction as
        // well as its stopAllEffects.
        SdlSoundPlayer second;
        EXPECT_FALSE(second.hasAudio());
        second.stopAllEffects();
    }
    first.waitForLoads();
    EXPECT_TRUE(first.effectPlaying(h));
}

TEST_F(SdlSoundTest, TheAppsPlayerRecordsItsCalls) {
    // Declared before the player so that it is listening from the start and is destroyed after it.
    soundtest::EventLines events;
    auto player = makeSdlSoundPlayer();
    SoundHandle h = player->playEffect("blip.mp3");
    player->stopEffect(h);
    player->pauseAllEffects();
    player->resumeAllEffects();
    // The whole list is compared, so an extra event or a changed order fails too.
    EXPECT_EQ(events.lines,
              (std::vector<std::string>{
                  R"({"ev":"effect","op":"play","file":"blip.mp3","loop":false,"handle":1})",
                  R"({"ev":"effect","op":"stop","handle":1})",
                  R"({"ev":"effect","op":"pause_all"})",
                  R"({"ev":"effect","op":"resume_all"})",
              }));
}

}  // namespace
