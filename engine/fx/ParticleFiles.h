#pragma once
// Particle description files read and parsed once each, for the life of the
// texture cache, so that every emitter of one file shares one description.

#include <memory>
#include <string_view>

#include "engine/fx/ParticleConfig.h"

namespace engine {

// Nothing for a file that cannot be read, is larger than a particle list
// may be, or does not parse (each reported missing, once, saying why);
// either is remembered and not read again until the texture cache is cleared.
std::shared_ptr<const ParticleConfig> particleFile(std::string_view name);

}  // namespace engine
