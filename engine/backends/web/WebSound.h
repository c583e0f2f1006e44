#pragma once
// Music and effects through the browser's audio: the MP3 files are decoded
// by the browser (Web Audio for effects, an audio element for the music),
// and nothing sounds until the player's first touch or key, as browsers
// require; music asked for before then starts at that touch.

#include <memory>

#include "engine/services/SoundPlayer.h"

namespace engine {

std::unique_ptr<SoundPlayer> makeWebSoundPlayer();

}  // namespace engine
