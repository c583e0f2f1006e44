// Every screen of the game, one row each: the only file that includes them
// all, so that no screen has to know another.

#include "dressup/DressupView.h"
#include "makeup/MakeupView.h"
#include "shell/GameState.h"
#include "shell/HelloWorld.h"
#include "shell/LevelScreen.h"
#include "shell/LoadingScreen.h"
#include "shell/Router.h"
#include "show/ShowView.h"
#include "spa/SpaView.h"

namespace shell {
namespace {

constexpr ScreenEntry kScreens[] = {
    {ScreenId::Loading, 0, &LoadingScreen::scene},
    {ScreenId::Title, kRouteTitle, &HelloWorld::scene},
    {ScreenId::Levels, kRouteLevels, &LevelScreen::scene},
    {ScreenId::Spa, kRouteSpa, &spa::SpaView::scene},
    {ScreenId::Makeup, kRouteMakeup, &makeup::MakeupView::scene},
    {ScreenId::Dressup, kRouteDressup, &dressup::DressupView::scene},
    {ScreenId::Show, 0, &show::ShowView::scene},
};

}  // namespace

std::span<const ScreenEntry> screenTable() {
    return kScreens;
}

}  // namespace shell
