#pragma once
// Where everything of the spa screen sits, in design units (768 × 1024, y up).

#include <array>

#include "engine/base/Math.h"

namespace spa {

using engine::Vec2;

constexpr int kPimples = 5;
constexpr int kStrayHairs = 8;
constexpr int kWaterDrops = 6;
constexpr int kCoverageMarkers = 140;
constexpr int kTrayTools = 17;
constexpr int kUseTools = 10;
constexpr int kHintHands = 13;
constexpr int kSteps = 14;
constexpr int kFish = 3;

constexpr Vec2 kCentre{384, 512};

constexpr std::array<Vec2, kPimples> kPimpleAt{
    {{367, 570}, {290, 416}, {376, 329}, {470, 401}, {375, 451}}};
constexpr Vec2 kDirtAt{376, 464};
constexpr std::array<Vec2, kStrayHairs> kStrayHairAt{{{273, 549},
                                                      {300, 547},
                                                      {323, 539},
                                                      {416, 543},
                                                      {442, 548},
                                                      {468, 551},
                                                      {485, 550},
                                                      {260, 545}}};
constexpr Vec2 kMaskAt{372, 475};
constexpr std::array<Vec2, 2> kEyeMaskAt{{{283, 478}, {452, 478}}};
constexpr Vec2 kEyePadParked{1111283, 478};
constexpr std::array<Vec2, 2> kPadSpots{{{286, 461}, {452, 461}}};
constexpr std::array<Vec2, 2> kCheekSpots{{{290, 493}, {454, 496}}};
constexpr Vec2 kHeldCheekParked{11511290, 493};
constexpr Vec2 kBrushParked{1000000, 100000};

struct DropPlace {
    Vec2 home;
    double wait;  // between fading out and jumping back up
};
constexpr std::array<DropPlace, kWaterDrops> kWaterDropAt{{{{331, 586}, 0.5},
                                                           {{382, 519}, 0.8},
                                                           {{279, 431}, 1.5},
                                                           {{371, 451}, 1.8},
                                                           {{457, 404}, 1.8},
                                                           {{350, 340}, 1.3}}};

struct FishPath {
    Vec2 start, firstEnd, restart, secondEnd;
};
constexpr std::array<FishPath, kFish> kFishPaths{{
    {{114, 984}, {1114, 884}, {114, 884}, {1114, 984}},
    {{40, 898}, {1040, 898}, {40, 898}, {1040, 998}},
    {{77, 838}, {1077, 838}, {77, 838}, {1077, 938}},
}};

struct EmitterPlace {
    const char* file;
    Vec2 at;
};
constexpr std::array<EmitterPlace, 4> kSceneryEmitters{{{"leftsidewater.plist", {23, 479}},
                                                        {"rightsidewater.plist", {756, 479}},
                                                        {"sidebubble.plist", {23, 381}},
                                                        {"sidebubble.plist", {756, 416}}}};

// The squares whose opacity records where the scrub has passed.
constexpr std::array<Vec2, kCoverageMarkers> kCoverageMarkerAt{{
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
}};

// Home of each tray tool, tools 1–17 at indices 0–16.
constexpr std::array<Vec2, kTrayTools> kToolSpots{{{352, 106},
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
                                                   {360, 129}}};
constexpr float kLaterStepsX = 1200;
constexpr float kEarlierStepsX = -150;

// The point of each use tool's image that sits under the finger, tools 1–10.
constexpr std::array<Vec2, kUseTools> kUseToolAnchors{{{0.8f, 0.2f},
                                                       {0.7f, 0.7f},
                                                       {0.5f, 0.5f},
                                                       {0.5f, 0.2f},
                                                       {0.7f, 0.2f},
                                                       {0.8f, 0.2f},
                                                       {0.8f, 0.2f},
                                                       {0.8f, 0.2f},
                                                       {0.5f, 0.5f},
                                                       {0.5f, 0.5f}}};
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
constexpr std::array<Vec2, 2> kEyePadIconAt{{{80, 48}, {161, 48}}};
constexpr std::array<Vec2, 2> kCheekIconAt{{{90, 48}, {176, 48}}};

constexpr Vec2 kNextArrowAt{706, 90};
constexpr Vec2 kPrevArrowAt{55, 90};
constexpr Vec2 kTrayAt{384, 5};
constexpr Vec2 kRewardAt{384, 492};

// Hand k starts at point k (hands 1–13).
constexpr std::array<Vec2, kHintHands> kHintStarts{{{513, 103},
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
                                                    {394, 63}}};
constexpr Vec2 kHintFace{416, 412};
constexpr std::array<Vec2, kPimples> kPimpleHintAt{
    {{393, 534}, {317, 381}, {408, 292}, {499, 365}, {403, 415}}};
constexpr std::array<Vec2, 2> kEyeHintAt{{{310, 430}, {478, 430}}};
constexpr std::array<Vec2, 2> kHairHintAt{{{311, 511}, {477, 511}}};
constexpr std::array<Vec2, 2> kCheekHintAt{{{315, 465}, {476, 465}}};

constexpr Vec2 kClockAbove{375, 1050};
constexpr Vec2 kClockShown{375, 312};
constexpr Vec2 kClockParked{15000, 12000};
constexpr float kCheekFallY = 260;
constexpr float kFallenY = -300;

// Where the scrub's brush lands relative to the finger, before scaling.
constexpr Vec2 kScrubStampOffset{-70, 100};

}  // namespace spa
