#pragma once
// The one way from screen to screen. A screen leaves for another screen by
// its id, or through the loading screen by a routing code; the router builds
// the new scene from the screen table and hands it to the scene runner under
// the fade it is given.
//
// Only the running screen can leave, and only once. Whatever a screen asks
// for after its first way out, or after another scene has replaced it (an
// animation's late call back during the fade), goes nowhere: the first
// choice wins.

#include <memory>
#include <span>

#include "engine/scene/Scene.h"

namespace core {

class Screen;

// Count is no screen: the number of ids, each of which has one row of the
// screen table (checked where the table is filled).
enum class ScreenId { Loading, Title, Levels, Spa, Makeup, Dressup, Show, Count };
constexpr int kScreenIds = int(ScreenId::Count);

// Whether every sound effect stops before the fade starts.
enum class Effects { Keep, StopFirst };

// Leaves `from` for `to` under a fade of `fadeSeconds`. Returns false, and
// does nothing, when `from` is not the running screen or has left already.
bool goTo(Screen& from, ScreenId to, double fadeSeconds, Effects effects = Effects::Keep);
// Stores `code` in LEVELNO and leaves for the loading screen, which builds
// the screen the code names seven seconds later.
bool goThroughLoading(Screen& from, int code, Effects effects = Effects::Keep);
// Start-up: the first scene, shown at once.
void runFirstScreen(ScreenId id);

// The screen a routing code names: 1 spa, 2 makeup, 3 dress-up, 4 activity
// selection, anything else the title.
[[nodiscard]] ScreenId screenForRoutingCode(int code);

// --- the screen table: main/ScreenTable.cpp, the one file that knows every screen
struct ScreenEntry {
    ScreenId id;
    // The code that routes to it through the loading screen; 0 for none.
    int routingCode;
    std::unique_ptr<engine::Scene> (*build)();
};
std::span<const ScreenEntry> screenTable();
// A new scene of the screen; every id has a row.
[[nodiscard]] std::unique_ptr<engine::Scene> buildScreen(ScreenId id);

}  // namespace core
