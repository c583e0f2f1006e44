#pragma once
// The grown-ups' gate in the game's own pictures (assets/art/gate.py draws them).

#include "core/GameState.h"
#include "engine/ui/GrownUpsGate.h"

namespace platform {

inline bool gateSoundOn() {
    return MUSIC == 1;
}

inline constexpr engine::GateArt kGateArt{
    .shade = "All_BG.png",
    .panel = "gate_panel.png",
    .closeButton = "gate_close.png",
    .keyPrefix = "gate_key_",
    .digitPrefix = "gate_digit_",
    .slot = "gate_slot.png",
    .wordPrefix = "gate_word_",
    .lockedSign = "gate_locked.png",
    .lockedBar = "gate_wait_bar.png",
    .enterKey = "gate_key_enter.png",
    .keySound = "button_press.mp3",
    .soundOn = gateSoundOn,
};

}  // namespace platform
