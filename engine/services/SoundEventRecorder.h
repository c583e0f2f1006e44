#pragma once
// Notes every call on a sound player in the event log (`music` and `effect`
// events), whichever backend makes the sound.

#include <memory>

#include "engine/services/SoundPlayer.h"

namespace engine {

std::unique_ptr<SoundPlayer> recordSoundEvents(std::unique_ptr<SoundPlayer> player);

}  // namespace engine
