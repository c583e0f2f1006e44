/*
 * Moves the item locks and finished-activity flags between the globals and the key-value store.
 * The startup check has to run first, because it seeds the keys that the load functions read.
 * Loading overwrites the globals from the store; unlocking and marking an activity finished go the
 * other way, setting the global, writing its key and flushing before returning.
 */
#include "core/GameStore.h"

#include "core/GameState.h"
#include "engine/base/Check.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Services.h"

namespace core {
namespace {

// The game cannot run without a store; a test that forgets one gets a
// throwaway store in memory rather than a crash.
engine::KeyValueStore& store() {
    if (!engine::services().store) {
        // Being static, the fallback outlives the call, so values written through it can be read
        // back later in the same process.
        static auto fallback = engine::makeMemoryStore();
        return *fallback;
    }
    return *engine::services().store;
}

bool inGrid(int row, int column) {
    return row >= 1 && row <= kGridRows && column >= 1 && column <= kGridColumns;
}

}  // namespace

std::string gridKey(int row, int column) {
    return "spVideoBtnadd[" + std::to_string(row) + "][" + std::to_string(column) + "]";
}

std::string eyeColourKey(int index) {
    return "eyeballvideoadd[" + std::to_string(index) + "]";
}

void runStartupCheck() {
    auto& kv = store();
    // Seeding happens only while this marker reads false; later runs skip it, so the player's
    // unlocks are not overwritten at launch.
    if (!kv.getBool("isRunMoreThanOnce")) {
        kv.setBool("isRunMoreThanOnce", true);
        for (int row = 1; row <= kGridRows; ++row) {
            for (int column = 1; column <= kGridColumns; ++column) {
                // Columns 1 and 2 are seeded with 2, free from the start; columns 3 to 8 take the
                // global's current value, which is 0 (locked) at launch.
                kv.setInt(gridKey(row, column),
                          column <= 2 ? kFreeFromStart : spVideoBtnadd[row][column]);
                spVideoBtnadd[row][column] = kv.getInt(gridKey(row, column));
            }
        }
        kv.setInt("isopenMakeupView", isopenMakeupView);
        kv.setInt("isopenDressupView", isopenDressupView);
        kv.flush();
        for (int index = 1; index <= kEyeColours; ++index) {
            kv.setInt(eyeColourKey(index), index <= 2 ? kFreeFromStart : eyeballvideoadd[index]);
            kv.flush();
        }
    }
    // Set on every run, outside the first-run branch, because I5Height is not stored.
    I5Height = 85;
}

void loadLockGrid() {
    auto& kv = store();
    for (int row = 1; row <= kGridRows; ++row)
        for (int column = 1; column <= kGridColumns; ++column)
            spVideoBtnadd[row][column] = kv.getInt(gridKey(row, column));
}

void loadActivityFlags() {
    isopenDressupView = store().getInt("isopenDressupView");
    isopenMakeupView = store().getInt("isopenMakeupView");
}

void loadEyeColourLocks() {
    // Entries 1 and 2 of the array are left as they are; the startup check seeds only their keys.
    for (int index = 3; index <= kEyeColours; ++index)
        eyeballvideoadd[index] = store().getInt(eyeColourKey(index));
}

void unlockGridCell(int row, int column) {
    SB_ASSERT(inGrid(row, column));
    // If the assertion does not stop the program, a cell outside the grid, such as row 8, changes
    // neither the global nor the store.
    if (!inGrid(row, column)) return;
    spVideoBtnadd[row][column] = kUnlockedByPlayer;
    store().setInt(gridKey(row, column), spVideoBtnadd[row][column]);
    store().flush();
}

void unlockEyeColour(int index) {
    SB_ASSERT(index >= 1 && index <= kEyeColours);
    if (index < 1 || index > kEyeColours) return;
    eyeballvideoadd[index] = kUnlockedByPlayer;
    store().setInt(eyeColourKey(index), eyeballvideoadd[index]);
    store().flush();
}

void markSpaFinished() {
    isopenMakeupView = 1;
    store().setInt("isopenMakeupView", isopenMakeupView);
    store().flush();
}

void markMakeupFinished() {
    isopenDressupView = 1;
    store().setInt("isopenDressupView", isopenDressupView);
    store().flush();
}

}  // namespace core
