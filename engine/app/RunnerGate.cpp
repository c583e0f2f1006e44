// The process-wide gate lives above the runner and the gate, so that neither
// knows the other.
#include "engine/app/SceneRunner.h"
#include "engine/services/Random.h"
#include "engine/ui/GrownUpsGate.h"

namespace engine {

GrownUpsGate& grownUpsGate() {
    static GrownUpsGate gate(
        sceneRunner().overlay(), [] { return sceneRunner().gameTime(); }, randomSource());
    return gate;
}

}  // namespace engine
