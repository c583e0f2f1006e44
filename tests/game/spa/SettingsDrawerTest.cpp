// The settings drawer, on the spa and, through a bare screen, with the rows
// of the makeup and dress-up screens.

#include "SpaPlayer.h"
#include "core/GameState.h"
#include "dressup/DressupView.h"
#include "engine/action/Actions.h"
#include "furniture/SettingsDrawer.h"
#include "makeup/MakeupView.h"

namespace {

// Stands in for an activity screen that carries the drawer and nothing else.
class DrawerScreen : public core::Screen {
  public:
    // The drawer is given the screen itself, and build() puts its buttons straight on it. Touches
    // are changed to layer units before the drawer sees them, because the constructor ends by
    // squashing the layer.
    explicit DrawerScreen(const furniture::SettingsDrawerConfig& config)
        : Screen(config.screenName), drawer(*this, config) {
        drawer.build();
        engine::listenForTouches(
            *this,
            {[this](const engine::Touch& t) {
                 drawer.touchBegan(toLayer(t));
                 return true;
             },
             [](const engine::Touch&) {}, [](const engine::Touch&) {}, nullptr},
            true);
        squash(nullptr);
    }
    furniture::SettingsDrawer drawer;
};

// I5Height must be set before the screen is built, since the 85 goes into the button positions.
// The screen is taken as the scene's first child, and the reference belongs to that scene: after
// another call, use the new one.
DrawerScreen& openDrawerScreen(GameHarness& g, const furniture::SettingsDrawerConfig& config) {
    I5Height = 85;
    g.run(core::sceneWith<DrawerScreen>(config));
    g.frames();
    return *dynamic_cast<DrawerScreen*>(g.scene()->children().front().get());
}

// Taps the middle of the box the node fills at this moment, so it follows a button that has slid
// and needs no design position.
void tapSeen(GameHarness& g, const engine::Node* n) {
    engine::Rect box = n->worldBox();
    g.tap(box.midX(), box.midY());
}

// What differs from screen to screen: where the sound button ends up when open, without the 85 of
// I5Height; whether the levels button asks for an interstitial; and which scene the next button
// leads to.
struct Screenful {
    const furniture::SettingsDrawerConfig* config;
    engine::Vec2 soundOpen;  // design units
    bool levelAdvert;
    const char* afterNext;
};

const Screenful kScreens[] = {
    {&makeup::kMakeupDrawer, {65, 757}, true, "LoadingScreen"},
    {&spa::kSpaDrawer, {62, 767}, true, "LoadingScreen"},
    {&dressup::kDressupDrawer, {145, 860}, false, "ShowView"},
};

}  // namespace

TEST(SettingsDrawer, EveryScreenFansOutItsRowAndLeavesByItsOwnExits) {
    for (const Screenful& row : kScreens) {
        SCOPED_TRACE(row.config->screenName);
        GameHarness game;
        auto& screen = openDrawerScreen(game, *row.config);
        auto& d = screen.drawer;
        EXPECT_EQ(d.cameraButton != nullptr, row.config != &spa::kSpaDrawer);
        // What a photo leaves out: everything the drawer put on the screen.
        std::vector<engine::Node*> built;
        for (auto& child : screen.children())
            if (dynamic_cast<engine::Sprite*>(child.get())) built.push_back(child.get());
        // Compared as whole lists, so an extra sprite, a missing one or a changed order fails.
        EXPECT_EQ(d.buttons(), built);
        EXPECT_EQ(d.soundButton->position(), d.settingsButton->position());
        tapSeen(game, d.settingsButton);
        game.wait(0.6);
        EXPECT_TRUE(d.drawerOpen);
        EXPECT_TRUE(d.drawerEnabled);
        EXPECT_EQ(d.settingsButton->imageName(), "close.png");
        EXPECT_EQ(d.soundButton->position(), engine::Vec2(row.soundOpen.x, row.soundOpen.y + 85));

        tapSeen(game, d.levelButton);
        EXPECT_EQ(LEVELNO, core::kRouteLevels);
        EXPECT_EQ(game.events.count("host", "showInterstitial"), row.levelAdvert ? 1 : 0);
        game.wait(1.1);
        EXPECT_EQ(game.sceneName(), "LoadingScreen");

        // The levels button has left the first screen, so the next button needs a fresh one.
        auto& again = openDrawerScreen(game, *row.config);
        // The next button reacts wherever it is, once it is full.
        again.drawer.nextButton->stopAllActions();
        // With its actions stopped, nothing running on the button can move or scale it away from
        // the values set here.
        again.drawer.nextButton->setPosition(400, 500);
        again.drawer.nextButton->setScale(1);
        tapSeen(game, again.drawer.nextButton);
        game.wait(1.1);
        EXPECT_EQ(game.sceneName(), row.afterNext);
    }
}

// drawerOpen flips with the tap; drawerEnabled follows half a second later on opening but drops at
// once on closing. The second tap falls inside that half second, so it does not close the drawer
// again.
TEST(SettingsDrawer, TwoTapsWithinHalfASecondToggleOnceAndClosingDisablesAtOnce) {
    GameHarness game;
    SpaPlayer player(game);
    player.open();
    auto& d = player.view().drawer;
    player.tapOn(d.settingsButton);
    EXPECT_TRUE(d.drawerOpen);
    EXPECT_EQ(game.events.count("effect", "button_settingin.mp3"), 1);
    EXPECT_EQ(d.settingsButton->imageName(), "close.png");  // the spa changes it at once
    player.tapOn(d.settingsButton);
    EXPECT_TRUE(d.drawerOpen);
    // Opening: the buttons come alive only after the half second.
    EXPECT_FALSE(d.drawerEnabled);
    game.wait(0.5);
    EXPECT_TRUE(d.drawerEnabled);
    EXPECT_EQ(d.refreshButton->position(), engine::Vec2(62, 607 + 85));
    player.tapOn(d.settingsButton);
    EXPECT_FALSE(d.drawerOpen);
    EXPECT_FALSE(d.drawerEnabled);  // the next frame, before the buttons slide back
    EXPECT_EQ(game.events.count("effect", "button_settingout.mp3"), 1);
    // The sound button under the finger no longer reacts.
    player.tapOn(d.soundButton);
    // A tap that was taken would have set MUSIC to 0.
    EXPECT_EQ(MUSIC, 1);
}

TEST(SettingsDrawer, MutingOnlyTurnsTheMusicDownAndUnmutingSetsItToHalf) {
    GameHarness game;
    SpaPlayer player(game);
    player.open();
    game.sound->playMusic("BG_Sound.mp3", true);
    // 0.8 differs from both volumes checked below, so the 0.5 after unmuting shows that the old
    // volume is not restored.
    game.sound->setMusicVolume(0.8f);
    auto& d = player.view().drawer;
    player.tapOn(d.settingsButton);
    game.wait(0.6);
    player.tapOn(d.soundButton);
    EXPECT_EQ(MUSIC, 0);
    EXPECT_EQ(game.sound->musicVolume(), 0.0f);
    EXPECT_EQ(d.soundButton->imageName(), "mute.png");
    EXPECT_EQ(game.events.count("music", "pause"), 0);
    game.wait(0.5);
    player.tapOn(d.soundButton);
    EXPECT_EQ(MUSIC, 1);
    EXPECT_EQ(game.sound->musicVolume(), 0.5f);
    // A new spa keeps the choice: it is built with the picture MUSIC names.
    MUSIC = 0;
    player.tapOn(d.refreshButton);
    EXPECT_EQ(game.events.count("effect", "stop_all"), 1);
    game.wait(1.1);
    EXPECT_EQ(game.sceneName(), "SpaView");
    EXPECT_EQ(game.events.count("scene", "\"fade\":1"), 1);
    // The refresh built a new spa, so the view is asked for again; d was taken from the old one.
    EXPECT_EQ(player.view().drawer.soundButton->imageName(), "mute.png");
    EXPECT_FALSE(player.view().drawer.drawerOpen);
}

TEST(SettingsDrawer, MoreGamesReactsOpenOrClosedAndNothingReactsUnderTheGiftPopup) {
    GameHarness game;
    SpaPlayer player(game);
    player.open();
    auto& v = player.view();
    player.tapOn(v.drawer.moreGamesButton);
    EXPECT_EQ(game.events.count("host", "showMoreGames"), 1);
    player.tapOn(v.drawer.settingsButton);
    game.wait(0.6);
    player.tapOn(v.drawer.moreGamesButton);
    EXPECT_EQ(game.events.count("host", "showMoreGames"), 2);
    EXPECT_EQ(v.drawer.moreGamesButton->position(), engine::Vec2(62, 527 + 85));
    game.wait(10.0 + 2.6 + 0.1);  // the gift has flown in
    player.tapOn(v.gift.giftButton);
    // Without the popup the taps below would be taken, so the test stops here if it is not open.
    ASSERT_TRUE(v.gift.popupOpen());
    player.tapOn(v.drawer.moreGamesButton);
    player.tapOn(v.drawer.settingsButton);
    EXPECT_EQ(game.events.count("host", "showMoreGames"), 2);
    // The drawer was open before the popup; a settings tap that was taken would have closed it.
    EXPECT_TRUE(v.drawer.drawerOpen);
}
