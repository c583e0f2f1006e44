// Every screen of the game, one row each: the only file that includes them
// all, so that no screen has to know another. The router below declares the
// table; the composition root fills it.

#include <array>

#include "core/GameState.h"
#include "core/Router.h"
#include "dressup/DressupView.h"
#include "makeup/MakeupView.h"
#include "shell/HelloWorld.h"
#include "shell/LevelScreen.h"
#include "shell/LoadingScreen.h"
#include "show/ShowView.h"
#include "spa/SpaView.h"

namespace core {
namespace {

constexpr auto kScreens = std::to_array<ScreenEntry>({
    {ScreenId::Loading, 0, &shell::LoadingScreen::scene},
    {ScreenId::Title, kRouteTitle, &shell::HelloWorld::scene},
    {ScreenId::Levels, kRouteLevels, &shell::LevelScreen::scene},
    {ScreenId::Spa, kRouteSpa, &spa::SpaView::scene},
    {ScreenId::Makeup, kRouteMakeup, &makeup::MakeupView::scene},
    {ScreenId::Dressup, kRouteDressup, &dressup::DressupView::scene},
    {ScreenId::Show, 0, &show::ShowView::scene},
});

// A screen without a row would be a route that goes nowhere; two rows, a
// route that depends on the order.
constexpr bool everyScreenOnce(std::span<const ScreenEntry> rows) {
    for (int id = 0; id < kScreenIds; ++id) {
        int found = 0;
        for (const ScreenEntry& row : rows)
            if (int(row.id) == id) ++found;
        if (found != 1) return false;
    }
    return rows.size() == size_t(kScreenIds);
}
static_assert(everyScreenOnce(kScreens), "every ScreenId needs exactly one row");

}  // namespace

std::span<const ScreenEntry> screenTable() {
    return kScreens;
}

}  // namespace core
