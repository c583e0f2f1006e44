#pragma once
// Tells the player, once a run, that what she wins is not being kept: the
// store fell back to memory (a read-only or full data folder) or its last
// flush failed. A quiet line for grown-ups at the foot of the title screen.

namespace engine {
class Node;
}

namespace core {

// Shows the notice on `scene` when the store is not keeping progress and it
// has not been shown yet this run; logged as a `notice` event.
void noticeIfProgressNotKept(engine::Node& scene);
// Forgets that it was shown (resetGameState, for tests).
void resetProgressNotice();

}  // namespace core
