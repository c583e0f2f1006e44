#pragma once
// The sound player of headless runs: no audio, only the `music` and `effect`
// events, and `missing` reports for files that are not there.

#include <memory>

#include "engine/services/SoundPlayer.h"

namespace engine {

std::unique_ptr<SoundPlayer> makeHeadlessSoundPlayer();

}  // namespace engine
