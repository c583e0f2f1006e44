// Going to the background and coming back, through the game's entry points.

#include "../spa/SpaPlayer.h"
#include "main/ShellbrightGame.h"

namespace {

// Copies the raw JSON of the music and effect events from index from onward and skips the rest.
// The lines keep their logged order, so one comparison checks both content and sequence.
std::vector<std::string> soundLinesAfter(const RecordingSink& events, size_t from) {
    std::vector<std::string> lines;
    for (size_t i = from; i < events.events.size(); ++i)
        if (events.events[i].ev == "music" || events.events[i].ev == "effect")
            lines.push_back(events.events[i].json);
    return lines;
}

}  // namespace

TEST(Background, ALoopingToolSoundRestsWithTheMusicAndGoesOnInTheForeground) {
    GameHarness game;
    SpaPlayer player(game);
    player.open();
    auto& v = player.view();
    player.downOn(v.trayTools[2]);
    player.strokeTo({450, 400}, 12);
    ASSERT_TRUE(v.scrubSound.playing);
    // The handle is copied because the checks below, the last one after the finger lifts, must ask
    // about this very loop, whatever the view does with its own record.
    const engine::SoundHandle scrub = v.scrubSound.handle;
    auto* sound = engine::services().sound;
    ASSERT_EQ(sound->effectState(scrub), engine::EffectState::Sounding);

    shellbright::ShellbrightGame entry;
    // Taken after the stroke and just before the background call, so the sounds of opening the
    // screen and of scrubbing stay out of the exact comparison.
    const size_t before = game.events.events.size();
    entry.enteredBackground();
    EXPECT_EQ(sound->effectState(scrub), engine::EffectState::Paused);
    entry.enteringForeground();
    EXPECT_EQ(sound->effectState(scrub), engine::EffectState::Sounding);
    // An exact list also proves that nothing is paused or resumed twice, and that the music comes
    // before the effects both ways.
    EXPECT_EQ(soundLinesAfter(game.events, before),
              (std::vector<std::string>{
                  R"({"t":0.0000,"ev":"music","op":"pause"})",
                  R"({"t":0.0000,"ev":"effect","op":"pause_all"})",
                  R"({"t":0.0000,"ev":"music","op":"resume"})",
                  R"({"t":0.0000,"ev":"effect","op":"resume_all"})",
              }));

    // The stroke goes on where it left off, and lifting still stops the loop.
    player.strokeTo({470, 400}, 12);
    player.lift();
    EXPECT_EQ(sound->effectState(scrub), engine::EffectState::Over);
}
