/*
 * Runs a gift offer on a screen: a pulsing button flies in, a tap on it opens a popup, and a video
 * there unlocks a random locked grid cell whose picture rises out of a box. buildGiftButton() and
 * setGiftPopup() must both have run before touchBegan() reacts. Opacity doubles as state: buttons
 * and box take a tap at exactly 255, and 254 looks the same but refuses it. Skipping closes the
 * popup and leaves the offer standing; opening the box starts two timers, one closing the popup
 * and one setting up the next gift.
 */
#include "furniture/GiftBox.h"

#include <array>

#include "core/GameState.h"
#include "core/GameStore.h"
#include "core/Screen.h"
#include "engine/action/Actions.h"
#include "engine/fx/ParticleEmitter.h"
#include "engine/services/Random.h"
#include "furniture/OverlayLayers.h"
#include "platform/HostBridge.h"

namespace furniture {

using engine::Vec2;

namespace {

// The popup's children in the panel's own space, in drawing order.
constexpr Vec2 kRaysAt{333, 420}, kTitleAt{348, 693}, kBoxAt{320, 423}, kRewardAt{325, 369},
    kRewardRisenAt{332, 472}, kVideoAt{395, 360}, kSkipAt{333, 150};
constexpr Vec2 kBackdropAt{384, 512}, kPanelAt{391, 485}, kSparkleAt{382, 543};

// Rows and columns the reward is drawn from.
constexpr int kFirstRewardColumn = 3;
constexpr int kRewardColumns = 6;

// After the video the skip button shows dimmed: it can no longer be used.
constexpr uint8_t kSkipUsedUp = 150;

// Rows and columns count from 1, and both ends of the column range are included.
bool anyLocked(int firstRow, int firstColumn, int lastColumn) {
    for (int row = firstRow; row <= core::kGridRows; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column)
            if (spVideoBtnadd[row][column] == kLocked) return true;
    return false;
}

}  // namespace

// Two different cells may meet the two conditions: locks at row 3, column 1 and at row 1, column 5
// make an offer, and the second is the one to win. Locks in rows 1 and 2 alone make none.
bool giftOffered() {
    // A damaged store can lock a cell of the first two columns, which no gift
    // can win: then the child would be asked for a video for an empty box.
    return anyLocked(3, 1, core::kGridColumns) &&
           anyLocked(1, kFirstRewardColumn, kFirstRewardColumn + kRewardColumns - 1);
}

GiftBox::GiftBox(core::Screen& screen, const GiftBoxConfig& config)
    : screen_(screen), config_(config) {}

void GiftBox::buildGiftButton() {
    float s = (screen_.sx + screen_.sy) / 2;
    if (!giftOffered()) {
        // With nothing to win an empty sprite stands in, so giftButton still points to a node.
        giftButton = screen_.addChild(std::make_unique<engine::Sprite>(), config_.placeholderZ);
        giftButton->setScale(s);
        giftButton->setPosition(config_.placeholder.x * screen_.sx,
                                config_.placeholder.y * screen_.sy);
        giftButton->setName("giftButton");
        return;
    }
    giftButton = screen_.addChild(std::make_unique<engine::Sprite>("giftbtn.png"), config_.buttonZ);
    giftButton->setName("giftButton");
    giftButton->setScale(s);
    giftButton->setPosition(config_.start.x * screen_.sx,
                            config_.start.y * screen_.sy + float(I5Height));
    // Built below 255, the button refuses taps until the fade-in that ends its flight.
    giftButton->setOpacity(config_.buildOpacity);
    giftButton->runAction(
        engine::forever(engine::sequence(engine::scaleTo(0.5, s * 1.1f), engine::scaleTo(0.5, s))));
    if (!config_.firstFlight.empty()) startFlight(config_.firstFlight, config_.firstFlightDelay);
}

// The legs run from wherever the button stands, so callers set its position first. With no legs,
// the wait and the closing fade-in remain.
void GiftBox::startFlight(const std::vector<FlightLeg>& legs, double wait) {
    using namespace engine;
    std::vector<ActionPtr> steps;
    if (wait > 0) steps.push_back(delay(wait));
    for (auto& leg : legs) {
        Vec2 to{leg.to.x * screen_.sx, leg.to.y * screen_.sy};
        if (leg.backInOut)
            steps.push_back(backInOut(moveTo(leg.seconds, to)));
        else
            steps.push_back(moveTo(leg.seconds, to));
    }
    // The flight ends with an instant fade-in: the button is ready.
    steps.push_back(fadeIn(0));
    giftButton->runAction(sequence(std::move(steps)));
}

// Builds the popup unseen, the overlay at opacity 0 and the panel at scale 0; a tap on the gift
// button reveals both.
void GiftBox::setGiftPopup() {
    using namespace engine;
    dimOverlay = screen_.addSprite("All_BG.png", kBackdropAt, screen_.sx, 1.3f * screen_.sy,
                                   config_.popupZ, "dimOverlay");
    dimOverlay->setOpacity(0);
    panel = screen_.addSprite("giftpopup.png", kPanelAt, 0, 0, config_.popupZ, "giftPanel");

    auto child = [this](const char* file, Vec2 at, const char* name) {
        auto* sprite =
            panel->addChild(file ? std::make_unique<Sprite>(file) : std::make_unique<Sprite>());
        sprite->setPosition(at);
        sprite->setName(name);
        return sprite;
    };
    child("g_popuopround.png", kRaysAt, "giftRays")->runAction(forever(rotateBy(2.0, 360)));
    child("g_cong_text.png", kTitleAt, "giftTitle");
    boxBack = child("giftbox_3.png", kBoxAt, "giftBoxBack");
    // Added between the box's back and front, so that the picture seems to rise from inside. It
    // stays empty until something is won.
    rewardImage = child(nullptr, kRewardAt, "giftReward");
    child("giftbox_1.png", kBoxAt, "giftBoxFront");
    videoButton = child("videobutton.png", kVideoAt, "giftVideoButton");
    skipButton = child("skipbtn.png", kSkipAt, "giftSkipButton");
}

bool GiftBox::popupOpen() const {
    return open_;
}

// Returns true for any touch while the popup is open, whether it hits something or not, but false
// for the tap that opens it.
bool GiftBox::touchBegan(Vec2 layerPoint) {
    using namespace engine;
    if (!panel || !giftButton) return false;
    float sx = screen_.sx, sy = screen_.sy;
    if (!popupOpen()) {
        if (core::Screen::hit(giftButton, layerPoint) && giftButton->opacity() == 255) {
            core::playEffect(config_.tapSound);
            // The actions stop before the opacity changes: a flight still running would end by
            // setting it back to 255.
            giftButton->stopAllActions();
            giftButton->setOpacity(254);
            open();
            panel->runAction(sequence(scaleTo(0.3, 1.1f * sx, 1.1f * sy), scaleTo(0.1, sx, sy)));
            core::playEffect("PopUpSound.mp3");
        }
        return false;
    }

    // The popup's children are placed in the panel's space, so the touch is taken there before the
    // hit tests.
    Vec2 p = panel->nodeToParent().inverse().apply(layerPoint);
    if (answer_ == Answer::None && core::Screen::hit(skipButton, p) &&
        skipButton->opacity() == 255) {
        // Set before the 0.2 s bounce, so that a second tap on skip, or one on the video, does
        // nothing meanwhile.
        answer_ = Answer::Skipped;
        core::playEffect(config_.tapSound);
        skipButton->setOpacity(254);
        skipButton->runAction(sequence(
            scaleTo(0.1, 1.1f), scaleTo(0.1, 1.0f), callBack([this, sx, sy] {
                close();
                giftButton->setOpacity(255);
                giftButton->runAction(
                    forever(sequence(scaleTo(0.5, 1.1f * sx, 1.1f * sy), scaleTo(0.5, sx, sy))));
            }),
            fadeIn(0)));
    }
    // A hidden video button is the sign that the video was chosen. This test stands before the
    // video branch, so one tap where the pictures overlap cannot start the video and open the box
    // as well.
    if (core::Screen::hit(boxBack, p) && boxBack->opacity() == 255 && !videoButton->visible()) {
        core::playEffect("necklessparticle.mp3");
        auto* sparkle =
            screen_.addChild(ParticleEmitter::fromFile("LSClick.plist"), config_.openSparkleZ);
        sparkle->setScale(sx, sy);
        sparkle->setPosition(kSparkleAt.x * sx, kSparkleAt.y * sy);
        boxBack->setOpacity(254);
        boxBack->setImage("giftbox_2.png");
        rewardImage->runAction(backInOut(moveTo(0.8, kRewardRisenAt)));
        if (config_.refreshBadgesOnOpen) {
            core::loadLockGrid();
            if (onRewardShown) onRewardShown();
        }
        screen_.after(2.0, [this] { closePopup(0); });
        // Counted from the same tap as the closing, so the next gift is set up 48 s after the
        // popup goes. Both callbacks use this object, which must still exist when they run.
        screen_.after(50.0, [this] { setgiftBox(0); });
    }
    if (answer_ == Answer::None && core::Screen::hit(videoButton, p) && videoButton->visible()) {
        core::playEffect(config_.tapSound);
        // Without it the tap only makes its sound, and both answers stay open.
        if (isRechability) {
            answer_ = Answer::Video;
            skipButton->setOpacity(kSkipUsedUp);
            platform::kivShowApplovinVideoAds();
            videoButton->setVisible(false);
            // Must come before the picture is chosen, as it sets the row and column: row 2, column
            // 5 shows g_tool2_5.png. Row 0 means nothing was won.
            openGiftObject();
            if (rewardRow > 0)
                rewardImage->setImage("g_tool" + std::to_string(rewardRow) + "_" +
                                      std::to_string(rewardColumn) + ".png");
        }
    }
    return true;
}

void GiftBox::openGiftObject() {
    auto& random = engine::randomSource();
    std::vector<std::array<int, 2>> locked;
    for (int row = 1; row <= core::kGridRows; ++row)
        for (int column = kFirstRewardColumn; column < kFirstRewardColumn + kRewardColumns;
             ++column)
            if (spVideoBtnadd[row][column] == kLocked) locked.push_back({row, column});
    // A damaged store can leave nothing to win here although the offer test
    // passed: then nothing is won rather than drawing for ever.
    rewardRow = rewardColumn = 0;
    if (locked.empty()) return;
    int row = 0, column = 0;
    // Draws over the whole block until a locked cell comes up, which ends because the list above
    // was not empty. A second number of 10 gives column 3 + 10 % 6 = 7.
    for (;;) {
        uint32_t a = random.next32(), b = random.next32();
        row = 1 + int(a % uint32_t(core::kGridRows));
        column = kFirstRewardColumn + int(b % uint32_t(kRewardColumns));
        if (spVideoBtnadd[row][column] == kLocked) break;
    }
    rewardRow = row;
    rewardColumn = column;
    core::unlockGridCell(row, column);
}

void GiftBox::closePopup(float) {
    // Unlike a skip, a win leaves the gift button unseen and refusing taps until setgiftBox()
    // brings it back.
    giftButton->setOpacity(0);
    close();
}

void GiftBox::hideWhileOpen(engine::Node* node) {
    if (!node) return;
    hiddenWhileOpen_.emplace_back(node);
    if (popupOpen()) node->setVisible(false);
}

void GiftBox::open() {
    open_ = true;
    // Without this, skip and video would stay dead when the popup is opened again after a skip.
    answer_ = Answer::None;
    dimOverlay->stopAllActions();
    dimOverlay->setOpacity(255);
    for (auto& handle : hiddenWhileOpen_)
        if (auto* node = handle.get()) node->setVisible(false);
}

void GiftBox::close() {
    open_ = false;
    panel->setScale(0);
    dimOverlay->stopAllActions();
    dimOverlay->setOpacity(0);
    // Shows the listed nodes whatever their state was before the popup opened, so a node meant to
    // stay hidden does not belong in the list.
    for (auto& handle : hiddenWhileOpen_)
        if (auto* node = handle.get()) node->setVisible(true);
    // Comes last, when the popup already counts as closed and the hidden nodes are back.
    screen_.overlayClosed();
}

void GiftBox::setgiftBox(float) {
    using namespace engine;
    // When nothing is left to win, the button stays as closePopup() left it.
    if (!giftOffered()) return;
    float s = (screen_.sx + screen_.sy) / 2;
    skipButton->setOpacity(255);
    videoButton->setVisible(true);
    giftButton->stopAllActions();
    giftButton->setPosition(config_.start.x * screen_.sx,
                            config_.start.y * screen_.sy + float(I5Height));
    // Visible but not yet ready: the fade-in at the end of the flight makes it 255.
    giftButton->setOpacity(254);
    giftButton->runAction(forever(sequence(scaleTo(0.5, s * 1.1f), scaleTo(0.5, s))));
    startFlight(config_.rearmFlight, config_.rearmDelay);
    boxBack->setImage("giftbox_3.png");
    boxBack->setOpacity(255);
    rewardImage->setPosition(kRewardAt);
}

}  // namespace furniture
