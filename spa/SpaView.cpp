/*
 * Builds the spa screen in layers, runs its idle animations and passes touches on to whichever
 * part should react. The constructor creates scenery, face, tray, drawer, tools and cover in turn,
 * then the gift, the touch handlers and the hint hands. A touch that begins is offered to the gift
 * popup first, then to the drawer and the pages, and last to the tools; moves and releases go only
 * to steps whose held flag is set. Opacity and visibility set while building are also state, since
 * hints read opacity to see what is left to do.
 */
#include "spa/SpaView.h"

#include <string>

#include "core/GameState.h"
#include "core/GameStore.h"
#include "core/Router.h"
#include "engine/action/Actions.h"
#include "engine/services/Random.h"
#include "engine/services/Services.h"
#include "furniture/SwimmingFish.h"

namespace spa {

using namespace engine;

using core::numbered;

// Each row lists only what differs from its component's defaults.
namespace {
using B = furniture::DrawerButton;
// Shared by the first flight and the repeated ones, so the gift ends at {700, 250} each time.
const std::vector<furniture::FlightLeg> kSwoopToSpaCorner{
    {{203, 794}, 1.0}, {{403, 480}, 0.8}, {{700, 250}, 0.8}};
}  // namespace
// The column of buttons shares x 62, and its second places are 80 apart, from 847 down to 527;
// another button needs a free place in that spacing. Next and Settings list the same place twice.
const furniture::SettingsDrawerConfig kSpaDrawer{
    .screenName = "SpaView",
    .self = core::ScreenId::Spa,
    .z = 9,
    .rows = {{B::MoreGames, "moregames.png", {62, 767}, {62, 527}},
             {B::Next, "next.png", {1100, 850}, {1100, 850}},
             {B::Refresh, "refresh.png", {62, 847}, {62, 607}},
             {B::Level, "level.png", {62, 847}, {62, 687}},
             {B::Sound, "sound.png", {62, 847}, {62, 767}},
             {B::Settings, "setting.png", {62, 847}, {62, 847}}},
    .moreGamesBuiltElsewhere = true,
    .moreGamesBuiltAt = {60, 767},
    .openSound = "button_settingin.mp3",
    .closeSound = "button_settingout.mp3",
    .settingsImageAtOnce = true,
    .moreGamesTurns = false,
    .moreGamesWobbles = true,
    .pressEvenly = true,
    .refreshFade = 1.0,
    .stopEffectsOnExit = true,
    .nextNeedsFullOpacity = true,
    .nextRoutingCode = core::kRouteMakeup,
};
// The button at z 15 lies above the drawer at 9, and the popup at 20 also covers the hint hands at
// 19.
const furniture::GiftBoxConfig kSpaGift{
    .screenName = "SpaView",
    .buttonZ = 15,
    .popupZ = 20,
    .placeholder = {1024, 250},
    .placeholderZ = 15,
    .start = {124, 1150},
    // Tappable during its flight.
    .buildOpacity = 255,
    .firstFlightDelay = 10.0,
    .firstFlight = kSwoopToSpaCorner,
    .rearmDelay = 1.0,
    .rearmFlight = kSwoopToSpaCorner,
};

// Repeated calls while the loop plays do nothing, so it can be called on every move. With the
// sound setting off, playing stays false and a later call can still start the loop.
void LoopingSound::start(const char* file) {
    if (playing || MUSIC != 1) return;
    if (auto* sound = services().sound) handle = sound->playEffect(file, true, 1.0f, 0.0f, 1.0f);
    playing = true;
}

// Does nothing unless started. Clearing the handle keeps a later stop from reaching a sound that
// is no longer this one's.
void LoopingSound::stop() {
    if (!playing) return;
    if (auto* sound = services().sound) sound->stopEffect(handle);
    playing = false;
    handle = 0;
}

// setCharacter has to come before the cover and the blink timer, which use its sprites. The tray
// starts before the hint hands exist, and hideHint allows for that.
SpaView::SpaView() : Screen("SpaView") {
    core::loadLockGrid();

    background = addSprite("spaviewbg.png", kCentre, sx, sy, 0, "background");
    setBackground();
    setCharacter();
    setBottomPanel();
    setSettingPanel();
    setUseTool();
    buildCoverAndBrush();

    gift.buildGiftButton();
    gift.setGiftPopup();

    onTouches({[this](const Touch& t) { return onTouchBegan(t); },
               [this](const Touch& t) { onTouchMoved(t); },
               [this](const Touch& t) { onTouchEnded(t); }, nullptr});
    after(2.0, [this] { eyeAnimation(0); });
    buildHintHands();
    squash(background);
    onKeys([this](Key key) {
        if (key == Key::Back) onBackKey();
    });
}

std::unique_ptr<Scene> SpaView::scene() {
    return core::sceneWith<SpaView>();
}

void SpaView::setBackground() {
    // The loop below takes one lap per fish, so a differing count would read past the table or
    // leave laps unused.
    static_assert(furniture::kThreeFishLaps.size() == kFish);
    auto emitter = [this](const EmitterPlace& e, const std::string& name) {
        ParticleEmitter* made = addChild(ParticleEmitter::fromFile(e.file), 6);
        made->setPosition(at(e.at.x, e.at.y));
        made->setScale(sx, sy);
        made->setName(name);
        return made;
    };
    leftWater = emitter(kLeftWaterAt, "leftWater");
    rightWater = emitter(kRightWaterAt, "rightWater");
    for (int i = 1; i <= kSideBubbles; ++i)
        sideBubbles[size_t(i)] = emitter(nth(kSideBubbleAt, i), numbered("sideBubbles", i));

    for (int i = 1; i <= kFish; ++i)
        fish[size_t(i)] = furniture::addSwimmingFish(*this, nth(furniture::kThreeFishLaps, i),
                                                     "spafish.png", sx, sy, numbered("fish", i));
}

// The z values carry the layering: pimples, dirt, wash masks and eye marks at 1, closed eyes and
// towel at 5, cream, hairs and drops at 6, and the eye pads, cheek patches and powder at 7 and 8.
void SpaView::setCharacter() {
    character = addSprite("spachrecter.png", kCentre, sx, sy, 0, "character");
    closedEyes = addSprite("spa_closeeye.png", kCentre, sx, sy, 5, "closedEyes");
    towelLayer = addSprite("spatowel.png", kCentre, sx, sy, 5, "towelLayer");
    for (int i = 1; i <= kPimples; ++i)
        pimples[size_t(i)] =
            addSprite("pimple_1.png", nth(kPimpleAt, i), sx, sy, 1, numbered("pimples", i));
    for (int i = 1; i <= kPimples; ++i) {
        // Each dot lies exactly over its pimple and is made transparent, ready to be faded in.
        creamDots[size_t(i)] =
            addSprite("tubedot.png", nth(kPimpleAt, i), sx, sy, 6, numbered("creamDots", i));
        creamDots[size_t(i)]->setOpacity(0);
    }
    dirtMask = addSprite("dritymask.png", kDirtAt, sx, sy, 1, "dirtMask");
    for (int i = 1; i <= kStrayHairs; ++i) {
        // Hairs 1 to 4 use the first picture and the rest the second. This is not the split
        // showHint uses, where hair 8 belongs with 1 to 3.
        const char* image = i <= 4 ? "extrahair_1.png" : "extrahair_2.png";
        strayHairs[size_t(i)] =
            addSprite(image, nth(kStrayHairAt, i), sx, sy, 6, numbered("strayHairs", i));
    }
    for (int i = 1; i <= kWashRounds; ++i) {
        masks[size_t(i)] = addSprite("mask_" + std::to_string(i) + ".png", kMaskAt, sx, sy, 1,
                                     numbered("masks", i));
        masks[size_t(i)]->setVisible(false);
    }
    for (int i = 1; i <= kEyes; ++i)
        eyeMasks[size_t(i)] = addSprite("eyemask_" + std::to_string(i) + ".png", nth(kEyeMaskAt, i),
                                        sx, sy, 1, numbered("eyeMasks", i));
    for (int i = 1; i <= kEyes; ++i)
        eyePads[size_t(i)] = addSprite("panel_eyedark_" + std::to_string(i) + ".png", kEyePadParked,
                                       sx, sy, 7, numbered("eyePads", i));
    for (int i = 1; i <= kCoverageMarkers; ++i) {
        Sprite* m = addSprite("CloseNormal.png", nth(kCoverageMarkerAt, i), 0.5f * sx, 0.5f * sy,
                              -1, numbered("coverageMarkers", i));
        // Under the face: only where the scrub has passed matters.
        m->setHitTestOnly(true);
        coverageMarkers[size_t(i)] = m;
    }
    for (int i = 1; i <= kWaterDrops; ++i) {
        Sprite* d = addSprite("waterdrops.png", nth(kWaterDropAt, i).home, 0.9f * sx, 0.8f * sy, 6,
                              numbered("waterDrops", i));
        // Hidden by visibility, not opacity, because the endless cycle keeps changing the opacity
        // and would bring the drop back.
        d->setVisible(false);
        waterDrops[size_t(i)] = d;
    }
    startWaterDrops();
    for (int i = 1; i <= kCheeks; ++i) {
        // A fifth of the held patch's scale. Using s() for both directions keeps the picture's
        // proportions where sx and sy differ.
        Sprite* c = addSprite("facekaku.png", nth(kCheekSpots, i), 0.2f * s(), 0.2f * s(), 7,
                              numbered("cheekMarks", i));
        c->setOpacity(0);
        cheekMarks[size_t(i)] = c;
    }
    heldCheekMark = addSprite("facekaku.png", kHeldCheekParked, s(), s(), 8, "heldCheekMark");
    powderLayer = addSprite("powdermask.png", kMaskAt, sx, sy, 8, "powderLayer");
    powderLayer->setOpacity(0);
    powderArea = addSprite("powdermask.png", kMaskAt, sx, sy, 8, "powderArea");
    powderArea->setOpacity(0);
}

// Drops cycle for ever, seen or not, so a drop the shower shows appears
// wherever its cycle has got to.
void SpaView::startWaterDrops() {
    for (int i = 1; i <= kWaterDrops; ++i) {
        const DropPlace& d = nth(kWaterDropAt, i);
        // The first pass starts at home and later ones 20 above it: with home y 400, the drop goes
        // from 400 to 380 once, then from 420 to 380 each time. The zero-length fade makes it
        // opaque at once, and each drop's own wait can keep the drops out of step.
        waterDrops[size_t(i)]->runAction(
            forever(sequence(together(moveTo(1.5, at(d.home.x, d.home.y - 20)), fadeOut(1.5)),
                             delay(d.wait), place(at(d.home.x, d.home.y + 20)), fadeIn(0))));
    }
}

// Called after setCharacter, since the cover is drawn from the face. The collider serves for
// overlap tests only and is kept far below everything at z -1155.
void SpaView::buildCoverAndBrush() {
    collider = addSprite("CloseNormal.png", kCentre, 0.5f * sx, 0.5f * sy, -1155, "collider");
    collider->setHitTestOnly(true);
    faceCover.build();
}

void SpaView::eyeAnimation(float) {
    startBlink();
}

// One round lasts 3.8 seconds, with the eyes shut for 0.8. It begins with a delay that leaves the
// eyes as they are, which restartBlinkShut makes use of. Stopping the old loop first keeps two
// from running together.
void SpaView::startBlink() {
    closedEyes->stopAllActions();
    closedEyes->runAction(forever(sequence(delay(1.0), show(), delay(0.8), hide(), delay(2.0))));
}

// The blink has to stop first, or its next hide() would open the eyes again. They stay shut until
// one of the two methods below restarts it.
void SpaView::shutEyes() {
    closedEyes->stopAllActions();
    closedEyes->setVisible(true);
}

void SpaView::reopenEyes() {
    closedEyes->setVisible(false);
    startBlink();
}

void SpaView::restartBlinkShut() {
    closedEyes->setVisible(true);
    startBlink();
}

void SpaView::TapSound() {
    core::playEffect("tapbutton.mp3");
}
void SpaView::toolTouchSound() {
    core::playEffect("panelitemselect.mp3");
}

void SpaView::vocalSound() {
    // Drawn even with the sound off, so that a run repeats under the same seed.
    int n = randomSource().uniform(1, 6);
    core::playEffect("vocal_" + std::to_string(n) + ".mp3");
}

void SpaView::setSettingPanel() {
    drawer.build();
}

// Effects are stopped before leaving because a tool's looping sound would otherwise have nothing
// here to end it.
void SpaView::onBackKey() {
    core::goTo(*this, core::ScreenId::Levels, 0.5, core::Effects::StopFirst);
}

// Returns true on every path, even when input is locked. The touch point is stored before the lock
// is tested, so later moves have a fresh previous point.
bool SpaView::onTouchBegan(const Touch& touch) {
    Vec2 p = toLayer(touch);
    lastTouch_ = p;
    if (inputLocked) return true;
    // While the gift popup is open only its own buttons react.
    if (gift.touchBegan(p)) return true;
    drawer.touchBegan(p);
    pages.touchBegan(p);
    // Asked after the pages have handled the touch, so whatever this tap did to them is taken into
    // account.
    if (pages.toolsEnabled()) pickUpTools(p);
    return true;
}

void SpaView::onTouchMoved(const Touch& touch) {
    Vec2 p = toLayer(touch);
    // The previous point is updated only after the tools have followed, so their rules can measure
    // the movement: from {100, 200} to {110, 205} gives {10, 5}. Updating it earlier would make
    // that zero.
    for (int step = 0; step < kSteps; ++step)
        if (held[size_t(step)]) follow(step, p);
    lastTouch_ = p;
}

void SpaView::onTouchEnded(const Touch&) {
    // The input lock is not consulted, so a tool picked up before the lock is still dropped when
    // the finger lifts.
    for (int step = 0; step < kSteps; ++step)
        if (held[size_t(step)]) drop(step);
}

}  // namespace spa
