#pragma once
// The sound player of headless runs: no audio, only the `music` and `effect`
// events, and `missing` reports for files that are not there. It keeps track
// of the loops that would sound and of a pause, so that effectState answers
// as on the desktop (a single play, having no length here, is over at once).

#include <memory>

#include "engine/services/SoundPlayer.h"

namespace engine {

std::unique_ptr<SoundPlayer> makeHeadlessSoundPlayer();

}  // namespace engine
