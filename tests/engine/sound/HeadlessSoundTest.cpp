/*
 * Runs the sound player that makes no sound and checks the events it logs and the states it
 * reports. Each test drives the player through its public calls while the fixture's `events`
 * member gathers the logged lines, which are then compared as exact text in order. Handles link
 * the calls: a play returns one, and stopping or asking for a state takes it back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/backends/headless/HeadlessSound.h"
#include "tests/engine/sound/SoundTestSupport.h"

using namespace engine;

namespace {

class HeadlessSoundTest : public ::testing::Test {
  protected:
    void SetUp() override { soundtest::useSoundFixtures(); }
    // Declared before the player, so it is constructed first and destroyed last and is there for
    // the player's whole life.
    soundtest::EventLines events;
    std::unique_ptr<SoundPlayer> player = makeHeadlessSoundPlayer();
};

TEST_F(HeadlessSoundTest, EveryCallIsOneEvent) {
    player->playMusic("hum.mp3", true);
    player->pauseMusic();
    player->resumeMusic();
    player->setMusicVolume(0.5f);
    SoundHandle a = player->playEffect("blip.mp3");
    // The three numbers after the loop flag do not show in the logged event, which carries the
    // file, the loop flag and the handle.
    SoundHandle b = player->playEffect("hum.mp3", true, 1.5f, -0.5f, 0.25f);
    player->stopEffect(b);
    player->stopAllEffects();

    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    EXPECT_EQ(events.lines,
              (std::vector<std::string>{
                  R"({"ev":"music","op":"play","file":"hum.mp3","loop":true})",
                  R"({"ev":"music","op":"pause"})",
                  R"({"ev":"music","op":"resume"})",
                  R"({"ev":"music","op":"volume","volume":0.5})",
                  R"({"ev":"effect","op":"play","file":"blip.mp3","loop":false,"handle":1})",
                  R"({"ev":"effect","op":"play","file":"hum.mp3","loop":true,"handle":2})",
                  R"({"ev":"effect","op":"stop","handle":2})",
                  R"({"ev":"effect","op":"stop_all"})",
              }));
    EXPECT_EQ(missingFileCount(), 0);
}

// A missing file is logged just before its play event, and the call still goes through: effects
// get distinct handles other than 0. The count of 3 covers two effects and one piece of music.
TEST_F(HeadlessSoundTest, MissingFilesAreReportedThenPlayedAsSilence) {
    SoundHandle first = player->playEffect("nowhere.mp3");
    // A name that tries to leave the asset folder is missing too, even though the file exists.
    SoundHandle second = player->playEffect("../sound/blip.mp3");
    player->playMusic("gone.mp3", false);

    EXPECT_NE(first, 0u);
    EXPECT_NE(second, first);
    EXPECT_EQ(missingFileCount(), 3);
    EXPECT_EQ(
        events.lines,
        (std::vector<std::string>{
            R"({"ev":"missing","file":"nowhere.mp3","why":"cannot be read"})",
            R"({"ev":"effect","op":"play","file":"nowhere.mp3","loop":false,"handle":1})",
            R"({"ev":"missing","file":"../sound/blip.mp3","why":"cannot be read"})",
            R"({"ev":"effect","op":"play","file":"../sound/blip.mp3","loop":false,"handle":2})",
            R"({"ev":"missing","file":"gone.mp3","why":"cannot be read"})",
            R"({"ev":"music","op":"play","file":"gone.mp3","loop":false})",
        }));
}

TEST_F(HeadlessSoundTest, APauseRestsEveryLoopUntilTheResumeAndAStoppedOneStaysOver) {
    SoundHandle hum = player->playEffect("hum.mp3", true);
    SoundHandle tick = player->playEffect("blip.mp3", true);
    SoundHandle once = player->playEffect("blip.mp3");
    // Asked to loop, yet over at once, because there is no file to repeat.
    SoundHandle lost = player->playEffect("nowhere.mp3", true);
    EXPECT_EQ(player->effectState(hum), EffectState::Sounding);
    // Nothing sounds headless, so a single play has no length to last.
    EXPECT_EQ(player->effectState(once), EffectState::Over);
    EXPECT_EQ(player->effectState(lost), EffectState::Over);

    player->pauseAllEffects();
    EXPECT_EQ(player->effectState(hum), EffectState::Paused);
    EXPECT_EQ(player->effectState(tick), EffectState::Paused);
    // Stopped during the pause, so the resume must not bring it back.
    player->stopEffect(tick);
    // One started in a pause waits for the resume with the others.
    SoundHandle late = player->playEffect("hum.mp3", true);
    EXPECT_EQ(player->effectState(late), EffectState::Paused);
    player->resumeAllEffects();

    EXPECT_EQ(player->effectState(hum), EffectState::Sounding);
    EXPECT_EQ(player->effectState(late), EffectState::Sounding);
    EXPECT_EQ(player->effectState(tick), EffectState::Over);
    // 0 is not a handle that a play returned here, and asking about it gives Over rather than an
    // error.
    EXPECT_EQ(player->effectState(0), EffectState::Over);
    player->stopAllEffects();
    EXPECT_EQ(player->effectState(hum), EffectState::Over);

    std::vector<std::string> pauses;
    // Keeps the lines whose operation ends in `_all`; the single plays and the single stop are
    // left out.
    for (auto& line : events.lines)
        if (line.find("_all") != std::string::npos) pauses.push_back(line);
    EXPECT_EQ(pauses, (std::vector<std::string>{
                          R"({"ev":"effect","op":"pause_all"})",
                          R"({"ev":"effect","op":"resume_all"})",
                          R"({"ev":"effect","op":"stop_all"})",
                      }));
}

// Out-of-range volumes move to the nearest limit: 1.5 becomes 1 and -0.5 becomes 0. NaN is neither
// below 0 nor above 1, so two plain comparisons would let it through; here it must become 0. It
// comes last so that the final event shows the kept 0 being logged and not the value asked for, as
// JSON has no way to write NaN.
TEST_F(HeadlessSoundTest, MusicVolumeIsHeldToZeroToOne) {
    struct Case {
        float asked, kept;
    };
    for (Case c :
         {Case{0.25f, 0.25f}, Case{1.5f, 1.0f}, Case{-0.5f, 0.0f}, Case{std::nanf(""), 0.0f}}) {
        player->setMusicVolume(c.asked);
        EXPECT_EQ(player->musicVolume(), c.kept) << c.asked;
    }
    EXPECT_EQ(events.lines.back(), R"({"ev":"music","op":"volume","volume":0})");
}

}  // namespace
