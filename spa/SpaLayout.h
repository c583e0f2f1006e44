#pragma once
// Where everything of the spa screen sits, in design units (768 × 1024, y up).
//
// The game numbers its sprites from 1 (tray tool 3, pimple 5), and so do the
// spa's arrays of sprites, which leave index 0 unused. The tables here list
// their rows in that order, the row of sprite 1 first, and are read by the
// game's number through nth(), so that no caller converts between the two.
// Only steps, like the tray's pages, and wash rounds count from 0. Every
// table's length is checked, so a missing row fails to compile instead of
// reading as zero.

#include <array>
#include <cstddef>

#include "core/Nth.h"
#include "engine/base/Math.h"

namespace spa {

using engine::Vec2;

constexpr int kPimples = 5;
constexpr int kStrayHairs = 8;
constexpr int kWaterDrops = 6;
constexpr int kCoverageMarkers = 140;
// A scrub is done when all but two markers are passed: a child's last strokes
// hunting a spot or two that hardly shows would only tire her.
constexpr int kScrubFinishes = kCoverageMarkers - 2;
constexpr int kTrayTools = 17;
constexpr int kUseTools = 10;
constexpr int kHintHands = 13;
constexpr int kSteps = 14;
constexpr int kFish = 3;
constexpr int kEyes = 2;
constexpr int kCheeks = 2;
constexpr int kSideBubbles = 2;
constexpr int kWashRounds = 2;  // each with its own mask, scrub, shower and towel

using core::nth;

constexpr Vec2 kCentre{384, 512};

constexpr auto kPimpleAt =
    std::to_array<Vec2>({{367, 570}, {290, 416}, {376, 329}, {470, 401}, {375, 451}});
static_assert(kPimpleAt.size() == kPimples);
constexpr Vec2 kDirtAt{376, 464};
constexpr auto kStrayHairAt = std::to_array<Vec2>({{273, 549},
                                                   {300, 547},
                                                   {323, 539},
                                                   {416, 543},
                                                   {442, 548},
                                                   {468, 551},
                                                   {485, 550},
                                                   {260, 545}});
static_assert(kStrayHairAt.size() == kStrayHairs);
constexpr Vec2 kMaskAt{372, 475};
constexpr auto kEyeMaskAt = std::to_array<Vec2>({{283, 478}, {452, 478}});
static_assert(kEyeMaskAt.size() == kEyes);
constexpr Vec2 kEyePadParked{1111283, 478};
constexpr auto kPadSpots = std::to_array<Vec2>({{286, 461}, {452, 461}});
static_assert(kPadSpots.size() == kEyes);
constexpr auto kCheekSpots = std::to_array<Vec2>({{290, 493}, {454, 496}});
static_assert(kCheekSpots.size() == kCheeks);
constexpr Vec2 kHeldCheekParked{11511290, 493};
constexpr Vec2 kBrushParked{1000000, 100000};

struct DropPlace {
    Vec2 home;
    double wait;  // between fading out and jumping back up
};
constexpr auto kWaterDropAt = std::to_array<DropPlace>({{{331, 586}, 0.5},
                                                        {{382, 519}, 0.8},
                                                        {{279, 431}, 1.5},
                                                        {{371, 451}, 1.8},
                                                        {{457, 404}, 1.8},
                                                        {{350, 340}, 1.3}});
static_assert(kWaterDropAt.size() == kWaterDrops);

struct EmitterPlace {
    const char* file;
    Vec2 at;
};
constexpr EmitterPlace kLeftWaterAt{"leftsidewater.plist", {23, 479}};
constexpr EmitterPlace kRightWaterAt{"rightsidewater.plist", {756, 479}};
constexpr auto kSideBubbleAt = std::to_array<EmitterPlace>(
    {{"sidebubble.plist", {23, 381}}, {"sidebubble.plist", {756, 416}}});
static_assert(kSideBubbleAt.size() == kSideBubbles);

// The squares whose opacity records where the scrub has passed.
constexpr auto kCoverageMarkerAt = std::to_array<Vec2>({
    {263, 564}, {272, 581}, {284, 598}, {302, 608}, {321, 609}, {339, 607}, {357, 606}, {375, 604},
    {393, 609}, {411, 609}, {428, 605}, {445, 601}, {463, 591}, {475, 579}, {484, 561}, {281, 563},
    {290, 581}, {306, 589}, {326, 592}, {345, 591}, {364, 590}, {383, 587}, {401, 593}, {419, 591},
    {434, 587}, {451, 580}, {463, 566}, {300, 563}, {316, 574}, {334, 577}, {354, 575}, {374, 575},
    {395, 575}, {413, 577}, {431, 572}, {444, 563}, {317, 557}, {337, 560}, {359, 559}, {379, 561},
    {398, 561}, {416, 559}, {341, 544}, {358, 544}, {375, 545}, {395, 544}, {356, 528}, {372, 528},
    {387, 529}, {364, 513}, {379, 513}, {368, 497}, {366, 481}, {374, 470}, {367, 458}, {377, 447},
    {365, 436}, {378, 427}, {248, 469}, {261, 461}, {276, 454}, {291, 451}, {305, 450}, {322, 455},
    {249, 451}, {253, 431}, {263, 443}, {279, 438}, {295, 434}, {311, 436}, {308, 420}, {292, 417},
    {276, 422}, {262, 415}, {267, 429}, {268, 400}, {282, 405}, {300, 403}, {273, 381}, {287, 387},
    {302, 385}, {286, 369}, {301, 370}, {298, 355}, {314, 363}, {310, 345}, {326, 352}, {322, 334},
    {340, 341}, {336, 320}, {353, 329}, {351, 314}, {366, 312}, {382, 313}, {397, 317}, {412, 324},
    {425, 333}, {436, 343}, {447, 354}, {458, 368}, {469, 382}, {477, 397}, {482, 413}, {487, 429},
    {490, 447}, {493, 464}, {496, 479}, {482, 470}, {470, 460}, {458, 453}, {445, 450}, {433, 451},
    {416, 456}, {415, 440}, {424, 424}, {433, 412}, {433, 395}, {429, 380}, {420, 367}, {410, 358},
    {397, 348}, {383, 339}, {367, 332}, {383, 328}, {396, 334}, {411, 342}, {422, 351}, {434, 363},
    {443, 376}, {447, 392}, {462, 394}, {467, 411}, {450, 410}, {444, 424}, {434, 437}, {452, 436},
    {459, 423}, {472, 427}, {467, 441}, {478, 449},
});
static_assert(kCoverageMarkerAt.size() == kCoverageMarkers);

// Home of each tray tool.
constexpr auto kToolSpots = std::to_array<Vec2>({{352, 106},
                                                 {495, 123},
                                                 {376, 80},
                                                 {368, 73},
                                                 {362, 112},
                                                 {371, 91},
                                                 {373, 96},
                                                 {379, 80},
                                                 {379, 82},
                                                 {350, 105},
                                                 {500, 126},
                                                 {377, 82},
                                                 {373, 80},
                                                 {344, 87},
                                                 {380, 131},
                                                 {386, 125},
                                                 {360, 129}});
static_assert(kToolSpots.size() == kTrayTools);
constexpr float kLaterStepsX = 1200;
constexpr float kEarlierStepsX = -150;

// The point of each use tool's image that sits under the finger.
constexpr auto kUseToolAnchors = std::to_array<Vec2>({{0.8f, 0.2f},
                                                      {0.7f, 0.7f},
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.2f},
                                                      {0.7f, 0.2f},
                                                      {0.8f, 0.2f},
                                                      {0.8f, 0.2f},
                                                      {0.8f, 0.2f},
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f}});
static_assert(kUseToolAnchors.size() == kUseTools);
// Where a tool goes after flying back to the tray, and where unused ones wait.
constexpr Vec2 kToolParked{15000, 1200};
constexpr Vec2 kUseToolWaiting{15000, 120000};
constexpr Vec2 kEmitterWaiting{11711, 211};
constexpr Vec2 kEmitterParked{150000, 1200000};
constexpr Vec2 kSteamParked{1500000, 12000};
constexpr Vec2 kPowderParked{150000, 120000};
constexpr Vec2 kCheekPatchParked{150000, 12000};
constexpr Vec2 kSprayOnTool{57, 220};

// Icons in their tray tool's own unscaled space.
constexpr auto kEyePadIconAt = std::to_array<Vec2>({{80, 48}, {161, 48}});
static_assert(kEyePadIconAt.size() == kEyes);
constexpr auto kCheekIconAt = std::to_array<Vec2>({{90, 48}, {176, 48}});
static_assert(kCheekIconAt.size() == kCheeks);

constexpr Vec2 kNextArrowAt{706, 90};
constexpr Vec2 kPrevArrowAt{55, 90};
constexpr Vec2 kTrayAt{384, 5};
constexpr Vec2 kRewardAt{384, 492};

// Where each hint hand starts.
constexpr auto kHintStarts = std::to_array<Vec2>({{513, 103},
                                                  {445, 64},
                                                  {405, 62},
                                                  {384, 69},
                                                  {394, 74},
                                                  {411, 71},
                                                  {359, 57},
                                                  {446, 54},
                                                  {396, 58},
                                                  {376, 59},
                                                  {430, 59},
                                                  {418, 90},
                                                  {394, 63}});
static_assert(kHintStarts.size() == kHintHands);
constexpr Vec2 kHintFace{416, 412};
constexpr auto kPimpleHintAt =
    std::to_array<Vec2>({{393, 534}, {317, 381}, {408, 292}, {499, 365}, {403, 415}});
static_assert(kPimpleHintAt.size() == kPimples);
constexpr auto kEyeHintAt = std::to_array<Vec2>({{310, 430}, {478, 430}});
static_assert(kEyeHintAt.size() == kEyes);
// The stray hairs on the left, then those on the right.
constexpr auto kHairHintAt = std::to_array<Vec2>({{311, 511}, {477, 511}});
static_assert(kHairHintAt.size() == 2);
constexpr auto kCheekHintAt = std::to_array<Vec2>({{315, 465}, {476, 465}});
static_assert(kCheekHintAt.size() == kCheeks);

constexpr Vec2 kClockAbove{375, 1050};
constexpr Vec2 kClockShown{375, 312};
constexpr Vec2 kClockParked{15000, 12000};
constexpr float kCheekFallY = 260;
constexpr float kFallenY = -300;

// Where the scrub's brush lands relative to the finger, before scaling.
constexpr Vec2 kScrubStampOffset{-70, 100};

}  // namespace spa
