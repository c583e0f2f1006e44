#pragma once
// The fourteen spa steps as data: which tray tools each shows, what the hand
// carries, where the tool works relative to the finger and which hint hand
// demonstrates it. The gestures themselves are small rules of the tools, picked
// by the step's kind.

#include <array>

#include "engine/base/Math.h"
#include "spa/SpaLayout.h"

namespace spa {

// What a step does, which picks its gesture's rules. Scrub, shower and towel
// come twice, one step for each wash round.
enum class StepKind {
    Scrub,
    Shower,
    Towel,
    Steam,
    Pop,
    Cream,
    EyePads,
    Tweezers,
    Cheeks,
    Powder,
    Spray,
};
constexpr int kStepKinds = int(StepKind::Spray) + 1;

// How a step's tool is taken from the tray.
enum class Grip {
    Tool,         // the tray tool itself
    EyePadIcons,  // one of the two pad icons on tray tool 8
    CheekIcons,   // one of the two patch icons on tray tool 12
    Powder,       // tray tool 16, while its partner 15 is ready
};

// What the step's hint hand points at.
enum class HintAim { Face, Pimple, EyeMark, StrayHair, CheekMark };

struct ToolStep {
    StepKind kind;
    int trayTool;     // the tray tool taken into the hand
    int passiveTool;  // 0: none; touching it only prepares the face
    int useTool;      // 0: the hand carries a face layer instead
    engine::Vec2 colliderOffset;
    Grip grip;
    int cycle;  // scrub and wash steps: 0 the first round, 1 the second
    int hintHand;
    HintAim hintAim;
    // Pimple hints: the opacity of the pimples still to do.
    int hintPimpleOpacity;
};

constexpr Vec2 kNone{0, 0};

constexpr auto kToolSteps = std::to_array<ToolStep>({
    {StepKind::Scrub, 2, 1, 1, kNone, Grip::Tool, 0, 1, HintAim::Face, 0},                // 0
    {StepKind::Shower, 3, 0, 2, {-20, 230}, Grip::Tool, 0, 2, HintAim::Face, 0},          // 1
    {StepKind::Towel, 4, 0, 3, {0, 50}, Grip::Tool, 0, 3, HintAim::Face, 0},              // 2
    {StepKind::Steam, 5, 0, 4, kNone, Grip::Tool, 0, 4, HintAim::Face, 0},                // 3
    {StepKind::Pop, 6, 0, 5, {-90, 75}, Grip::Tool, 0, 5, HintAim::Pimple, 255},          // 4
    {StepKind::Cream, 7, 0, 6, {-120, 120}, Grip::Tool, 0, 6, HintAim::Pimple, 253},      // 5
    {StepKind::EyePads, 8, 0, 0, kNone, Grip::EyePadIcons, 0, 7, HintAim::EyeMark, 0},    // 6
    {StepKind::Tweezers, 9, 0, 7, {-90, 75}, Grip::Tool, 0, 9, HintAim::StrayHair, 0},    // 7
    {StepKind::Scrub, 11, 10, 8, kNone, Grip::Tool, 1, 1, HintAim::Face, 0},              // 8
    {StepKind::Cheeks, 12, 0, 0, kNone, Grip::CheekIcons, 0, 10, HintAim::CheekMark, 0},  // 9
    {StepKind::Shower, 13, 0, 2, {-20, 230}, Grip::Tool, 1, 2, HintAim::Face, 0},         // 10
    {StepKind::Towel, 14, 0, 3, {0, 50}, Grip::Tool, 1, 3, HintAim::Face, 0},             // 11
    {StepKind::Powder, 16, 15, 9, kNone, Grip::Powder, 0, 12, HintAim::Face, 0},          // 12
    {StepKind::Spray, 17, 0, 10, kNone, Grip::Tool, 0, 13, HintAim::Face, 0},             // 13
});
static_assert(kToolSteps.size() == kSteps);

// The offset of the shower's spray from the finger.
constexpr Vec2 kShowerEmitterOffset{-20, 30};
constexpr Vec2 kSteamEmitterOffset{0, 100};

}  // namespace spa
