#pragma once
// The pictures and the key sound the grown-ups' gate is drawn from: the game's.

#include <string_view>

namespace engine {

// File names of the gate's pictures; a prefix is followed by "7.png" or "seven.png".
struct GateArt {
    std::string_view shade;        // full screen, dims the scene behind the panel
    std::string_view panel;        // centred on the window; everything else sits on it
    std::string_view closeButton;  // the big X on the panel's top right corner
    std::string_view keyPrefix;    // a number button for each digit
    std::string_view digitPrefix;  // a typed digit, shown in its slot
    std::string_view slot;         // an answer slot still waiting for its digit
    std::string_view wordPrefix;   // a word of the question (GateWord::word)
    std::string_view lockedSign;   // over the number buttons while they are locked
    std::string_view lockedBar;    // drains from full to empty over the lockout
    std::string_view enterKey;     // the tick that hands in the typed answer
    std::string_view keySound;     // played as a finger goes down on a button
    bool (*soundOn)() = nullptr;   // the game's sound switch; none: always on
};

}  // namespace engine
