/*
 * Builds the title screen and answers its buttons. The constructor adds the sprites and starts
 * their looping actions, then hooks up touches and the back key; after that onTouchBegan passes
 * each tap on to toggleSound or onPlay, and onPlay leaves for the activity selection once the
 * button has spun. Opacity doubles as a switch here: the play and more-games buttons react only at
 * exactly 255, so 254 looks the same but is dead to taps. MUSIC holds the sound choice outside the
 * screen, so the button can be drawn to match it on every visit.
 */
#include "shell/HelloWorld.h"

#include "core/GameState.h"
#include "core/ProgressNotice.h"
#include "core/Router.h"
#include "engine/action/Actions.h"
#include "engine/fx/ParticleEmitter.h"
#include "engine/services/Services.h"
#include "engine/services/SoundPlayer.h"
#include "furniture/SwimmingFish.h"
#include "platform/CrossPromotionIcon.h"
#include "platform/HostBridge.h"

namespace shell {
namespace {

using engine::Vec2;

struct EmitterPlace {
    const char* file;
    Vec2 at;
    int z;
};
// Places are in design units and go through at() when the emitters are made. The z of 6 lifts the
// two side waters over the sprites, which are added later at z 0.
constexpr EmitterPlace kEmitters[] = {
    {"leftsidewater.plist", {23, 479}, 6},   {"rightsidewater.plist", {756, 479}, 6},
    {"mainscreenbubble.plist", {368, 2}, 0}, {"sidebubble.plist", {23, 361}, 0},
    {"sidebubble.plist", {756, 416}, 0},
};

// Each fish swims leg 1, jumps back and waits, swims leg 2, jumps and waits.
using furniture::kSwimSeconds;
// Row one, for example, starts at (114, 784), swims to (1114, 784), jumps back and waits 1.5 s,
// then swims down to (1114, 584) and jumps back with no wait.
constexpr std::array<furniture::FishLap, 7> kFishLaps{{
    {{114, 784}, {1114, 784}, {114, 784}, 1.5, {1114, 584}, {114, 784}, 0},
    {{40, 798}, {1040, 798}, {40, 798}, 1.5, {1040, 598}, {40, 798}, 0},
    {{77, 738}, {1077, 738}, {77, 738}, 1.5, {1077, 538}, {77, 738}, 0},
    {{1114, 184}, {-114, 384}, {1114, 384}, 1.5, {114, 184}, {1114, 384}, 1.5, kSwimSeconds, true},
    {{1040, 198}, {-40, 398}, {1040, 398}, 1.5, {40, 198}, {1040, 398}, 1.5, kSwimSeconds, true},
    {{1077, 138}, {-77, 338}, {1077, 338}, 1.5, {77, 138}, {1077, 338}, 1.5, kSwimSeconds, true},
    {{-77, 138}, {900, 1060}, {-77, 138}, 1.5, {1077, 338}, {-77, 538}, 1.0, 8.5},
}};

}  // namespace

HelloWorld::HelloWorld() : core::Screen("HelloWorld") {
    using namespace engine;
    background = addSprite("mainscreenbg.png", {384, 512}, sx, 1.3f, 0, "background");
    auto* water = addSprite("mainwater_anim01.png", {384, 512}, sx, 1.3f * sy, 0, "water");
    // The sprite is made with picture 01, so the loop begins at 02 and ends on 01 to wrap round in
    // order. Five pictures of 0.1 s make a round of half a second.
    water->runAction(
        forever(frames({"mainwater_anim02.png", "mainwater_anim03.png", "mainwater_anim04.png",
                        "mainwater_anim05.png", "mainwater_anim01.png"},
                       0.1)));
    for (auto& e : kEmitters) {
        auto* emitter = addChild(ParticleEmitter::fromFile(e.file), e.z);
        emitter->setPosition(at(e.at.x, e.at.y));
        emitter->setScale(sx, sy);
    }
    buildFish();

    // It starts at x 800, beyond the 768-wide design area, and rolls in to 560. The sound button
    // does the same from the left, turning the other way.
    moreButton = addSprite("ms_more.png", {800, 70}, s(), s(), 0, "moreButton");
    moreButton->runAction(together(moveTo(0.5, at(560, 70)), rotateBy(0.5, -360)));
    moreButton->setVisible(platform::moreGamesOffered());

    // This place is worked out by hand because I5Height is subtracted unscaled. The closed eyes
    // must get the same point as the character, or they would slide off her face.
    Vec2 characterAt{384 * sx, 470 * sy - float(I5Height)};
    auto* character = addSprite("ms_char.png", {0, 0}, sx, sy, 0, "character");
    character->setPosition(characterAt);
    closedEyes = addSprite("ms_closeeye.png", {0, 0}, sx, sy, 0, "closedEyes");
    closedEyes->setPosition(characterAt);

    soundButton = addSprite(MUSIC == 1 ? "ms_sound.png" : "ms_mute.png", {-194, 70}, s(), s(), 0,
                            "soundButton");
    soundButton->runAction(together(moveTo(0.5, at(194, 70)), rotateBy(0.5, 360)));

    // Made at scale 0, the button grows into view during the first second of its pulse. The pulse
    // and the rocking are separate loops that can run together because one changes only the scale
    // and the other only the rotation.
    playButton = addSprite("ms_play.png", {374, 145}, 0, 0, 0, "playButton");
    playButton->runAction(forever(sequence(scaleTo(1.0, s() * 1.1f), scaleTo(1.0, s()))));
    playButton->runAction(forever(sequence(delay(2.0), rotateBy(0.5, -10), rotateBy(0.5, 10))));

    auto* title = addSprite("title.png", {392, 815}, sx, sy, 0, "title");
    title->runAction(forever(sequence(scaleTo(1.0, 0.95f * sx, 0.95f * sy), scaleTo(1.0, sx, sy))));

    onTouches({[this](const Touch& t) { return onTouchBegan(t); }, [](const Touch&) {},
               [](const Touch&) {}, nullptr});
    after(2.0, [this] { eyeAnimation(0); });
    onKeys([](Key key) {
        if (key == Key::Back) platform::kivExitByBackKey();
    });

    newGameIcon = addChild(platform::NewGame_Test::create(), 500);
    newGameIcon->set_newicon(100, 200);

    squash(background);
}

std::unique_ptr<engine::Scene> HelloWorld::scene() {
    auto scene = core::sceneWith<HelloWorld>();
    // On the scene, not the squashed layer: the notice keeps its own shape.
    core::noticeIfProgressNotKept(*scene);
    return scene;
}

void HelloWorld::buildFish() {
    static_assert(kFishLaps.size() <= std::tuple_size_v<decltype(fish)>);
    // Fish 1 to 7 have a lap; 8 to 10 are plain still sprites. The assertion above matters because
    // a lap beyond the array's ten places would never be reached by this loop.
    for (size_t i = 0; i < fish.size(); ++i) {
        const std::string name = core::numbered("fish", int(i) + 1);
        // The fish beyond the laps stay where they were made, in the corner.
        fish[i] = i < kFishLaps.size()
                      ? furniture::addSwimmingFish(*this, kFishLaps[i], "ms_fish.png", sx, sy, name)
                      : addSprite("ms_fish.png", {0, 0}, sx, sy, 0, name);
    }
}

void HelloWorld::eyeAnimation(float) {
    using namespace engine;
    // A round lasts 3.8 s with the eyes shut for 0.8 s. The 2.0 s at the end and the 1.0 s at the
    // start of the next round leave them open for 3.0 s between blinks.
    closedEyes->runAction(forever(sequence(delay(1.0), show(), delay(0.8), hide(), delay(2.0))));
}

void HelloWorld::TapSound() {
    core::playEffect("tapbutton.mp3");
}

bool HelloWorld::onTouchBegan(const engine::Touch& touch) {
    using namespace engine;
    Vec2 p = toLayer(touch);
    // The visibility test is needed because the constructor hides this button when more games are
    // not offered, and its place on the screen stays the same.
    if (hit(moreButton, p) && moreButton->visible() && moreButton->opacity() == 255) {
        moreButton->runAction(sequence(scaleTo(0.1, s() * 0.9f), scaleTo(0.1, s())));
        TapSound();
        platform::kivShowMoreGames();
    }
    if (hit(soundButton, p)) {
        soundButton->runAction(sequence(scaleTo(0.2, s() * 0.9f), scaleTo(0.2, s())));
        TapSound();
        toggleSound();
    }
    if (hit(playButton, p) && playButton->opacity() == 255) onPlay(p);
    return true;
}

void HelloWorld::toggleSound() {
    // There may be no sound service, yet MUSIC and the picture still change. Only the volume is
    // touched, so switching back on does not restart the music.
    auto* sound = engine::services().sound;
    if (MUSIC == 1) {
        if (sound) sound->setMusicVolume(0);
        soundButton->setImage("ms_mute.png");
        MUSIC = 0;
    } else {
        if (sound) sound->setMusicVolume(0.5f);
        soundButton->setImage("ms_sound.png");
        MUSIC = 1;
    }
}

void HelloWorld::onPlay(engine::Vec2 layerPoint) {
    using namespace engine;
    // Dropping to 254 comes first, so a second tap during the one-second spin cannot start another
    // exit.
    playButton->setOpacity(254);
    chooseExit();
    platform::removeNewGameIcon(newGameIcon);
    playButton->runAction(sequence(
        rotateBy(1.0, 360), callBack([this] { core::goTo(*this, core::ScreenId::Levels, 0.5); })));
    core::playEffect("necklessparticle.mp3");
    auto* burst = addChild(ParticleEmitter::fromFile("levelclick.plist"));
    burst->setScale(sx, sy);
    // The point is already in layer coordinates, so it must not go through at() again.
    burst->setPosition(layerPoint);
}

}  // namespace shell
