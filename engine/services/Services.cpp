/*
 * Holds the single Services instance, created on the first call.
 */
#include "engine/services/Services.h"

namespace engine {

Services& services() {
    static Services instance;
    return instance;
}

}  // namespace engine
