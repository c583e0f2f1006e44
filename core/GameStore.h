#pragma once
// The persisted part of the game state, kept in the engine's key-value store
// under the keys "isRunMoreThanOnce", "spVideoBtnadd[%d][%d]",
// "eyeballvideoadd[%d]", "isopenMakeupView" and "isopenDressupView".

#include <string>

namespace core {

std::string gridKey(int row, int column);
std::string eyeColourKey(int index);

// Run at every start before the first screen: seeds the store on the first
// run, then sets I5Height.
void runStartupCheck();
// Rows 1–7, columns 1–8 of spVideoBtnadd from the store.
void loadLockGrid();
// Both finished-activity flags from the store.
void loadActivityFlags();
// Eye colours 3–8 from the store (1 and 2 are free by position).
void loadEyeColourLocks();
// Sets the cell to "unlocked by the player", writes and flushes at once.
void unlockGridCell(int row, int column);
void unlockEyeColour(int index);
// The spa and the makeup set their flag once finished; written and flushed.
void markSpaFinished();
void markMakeupFinished();

}  // namespace core
