#pragma once
// The fourteen spa steps as data: which tray tools each shows, what the hand
// carries, where the tool works relative to the finger and which hint hand
// demonstrates it. The gestures themselves are small rules on SpaView.

#include <array>

#include "engine/base/Math.h"
#include "spa/SpaLayout.h"

namespace spa {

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

constexpr std::array<ToolStep, kSteps> kToolSteps{{
    {2, 1, 1, kNone, Grip::Tool, 0, 1, HintAim::Face, 0},               // 0 scrub
    {3, 0, 2, {-20, 230}, Grip::Tool, 0, 2, HintAim::Face, 0},          // 1 shower
    {4, 0, 3, {0, 50}, Grip::Tool, 0, 3, HintAim::Face, 0},             // 2 towel
    {5, 0, 4, kNone, Grip::Tool, 0, 4, HintAim::Face, 0},               // 3 steam
    {6, 0, 5, {-90, 75}, Grip::Tool, 0, 5, HintAim::Pimple, 255},       // 4 pop
    {7, 0, 6, {-120, 120}, Grip::Tool, 0, 6, HintAim::Pimple, 253},     // 5 cream
    {8, 0, 0, kNone, Grip::EyePadIcons, 0, 7, HintAim::EyeMark, 0},     // 6 eye pads
    {9, 0, 7, {-90, 75}, Grip::Tool, 0, 9, HintAim::StrayHair, 0},      // 7 tweezers
    {11, 10, 8, kNone, Grip::Tool, 1, 1, HintAim::Face, 0},             // 8 scrub
    {12, 0, 0, kNone, Grip::CheekIcons, 0, 10, HintAim::CheekMark, 0},  // 9 cheeks
    {13, 0, 2, {-20, 230}, Grip::Tool, 1, 2, HintAim::Face, 0},         // 10 shower
    {14, 0, 3, {0, 50}, Grip::Tool, 1, 3, HintAim::Face, 0},            // 11 towel
    {16, 15, 9, kNone, Grip::Powder, 0, 12, HintAim::Face, 0},          // 12 powder
    {17, 0, 10, kNone, Grip::Tool, 0, 13, HintAim::Face, 0},            // 13 spray
}};

// The offset of the shower's spray from the finger.
constexpr Vec2 kShowerEmitterOffset{-20, 30};
constexpr Vec2 kSteamEmitterOffset{0, 100};

}  // namespace spa
