// Whatever a child taps or presses after choosing a way out of a screen, the
// first choice is the one that happens: one advert, one routing.

#include "../support/GameHarness.h"
#include "core/Router.h"
#include "shell/HelloWorld.h"
#include "shell/LevelScreen.h"

namespace {

// Cuts the name out of each scene event in order. The 8 is the length of the searched text from
// its first quote to the quote that opens the value, so "name":"SpaView" gives SpaView. It relies
// on every scene event having a name without escaped quotes.
std::vector<std::string> sceneNames(const RecordingSink& events) {
    std::vector<std::string> names;
    for (auto& e : events.events) {
        if (e.ev != "scene") continue;
        auto at = e.json.find("\"name\":\"") + 8;
        names.push_back(e.json.substr(at, e.json.find('"', at) - at));
    }
    return names;
}

}  // namespace

TEST(FirstChoiceWins, AnActivityTapIsNotUndoneOrDoubledByWhatFollows) {
    struct Case {
        const char* then;
        std::function<void(GameHarness&)> act;
    };
    // Each second action would have an effect of its own: leaving for the title, going home with a
    // popup advert, opening the makeup, or choosing the spa twice.
    const Case cases[] = {
        {"back key", [](GameHarness& g) { g.backKey(); }},
        {"home", [](GameHarness& g) { g.tapNode("homeButton"); }},
        {"makeup", [](GameHarness& g) { g.tapNode("activityButtons[2]"); }},
        {"spa again", [](GameHarness& g) { g.tapNode("activityButtons[1]"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.then);
        GameHarness game;
        // The makeup must be open, or its tap would be ignored for being dim and not for coming
        // second.
        isopenMakeupView = 1;
        game.run(shell::LevelScreen::scene());
        // loadActivityFlags reads the store, so light the makeup by hand.
        game.screen<shell::LevelScreen>()->activityButtons[1]->setOpacity(255);
        game.wait(1.0);
        // Drops the events of the level screen's own start, so the scene list below begins with
        // what the tap caused.
        game.events.clear();
        // Node names count from one, while the member used above counts from zero. The name
        // activityButtons[1] is the spa, and the makeup button lit by hand is activityButtons[2].
        game.tapNode("activityButtons[1]");
        c.act(game);
        // Long enough for the change to the loading screen, its 7 s and the change to the spa, so
        // a late second routing would show up too.
        game.wait(9.5);
        EXPECT_EQ(sceneNames(game.events), (std::vector<std::string>{"LoadingScreen", "SpaView"}));
        EXPECT_EQ(game.events.count("host", "showInterstitial"), 1);
        // The home button is what asks for a popup advert, so zero here shows that the home tap
        // was dropped whole and not just its change of scene.
        EXPECT_EQ(game.events.count("host", "showPopupAds"), 0);
        EXPECT_EQ(LEVELNO, core::kRouteSpa);
    }
}

TEST(FirstChoiceWins, ThePlayButtonsTurnIgnoresTheBackKey) {
    GameHarness game;
    game.run(shell::HelloWorld::scene());
    game.wait(1.0);
    game.tapNode("playButton");
    game.backKey();
    game.tapNode("moreButton");
    game.wait(1.6);
    EXPECT_EQ(game.sceneName(), "LevelScreen");
    // Outside a transition the back key and the more button each make a host call on the title, so
    // no host event at all means both were ignored.
    EXPECT_EQ(game.events.count("host"), 0);
}

TEST(FirstChoiceWins, AScreenThatIsNoLongerRunningCannotChangeTheScene) {
    GameHarness game;
    game.run(shell::LevelScreen::scene());
    auto* levels = game.screen<shell::LevelScreen>();
    game.events.clear();
    // The first request wins and returns true; later ones from the same screen return false and
    // change nothing.
    ASSERT_TRUE(core::goTo(*levels, core::ScreenId::Title, 0.5));
    // A second way out of the same screen, in the same frame or later, is dropped.
    EXPECT_FALSE(core::goThroughLoading(*levels, core::kRouteSpa));
    game.frames();
    // Uses the same pointer one frame later, so it has to run before the half-second change ends
    // and the old screen goes.
    EXPECT_FALSE(core::goTo(*levels, core::ScreenId::Spa, 0.5));
    game.wait(1.0);
    EXPECT_EQ(sceneNames(game.events), (std::vector<std::string>{"HelloWorld"}));
    // Routing through the loading screen would have stored the spa's code here. The refused call
    // must leave LEVELNO alone, or a later loading screen would follow it.
    EXPECT_EQ(LEVELNO, 0);
}

TEST(Router, EveryScreenHasARowAndRoutingCodesNameTheirScreens) {
    GameHarness game;
    for (auto id : {core::ScreenId::Loading, core::ScreenId::Title, core::ScreenId::Levels,
                    core::ScreenId::Spa, core::ScreenId::Makeup, core::ScreenId::Dressup,
                    core::ScreenId::Show})
        EXPECT_NE(core::buildScreen(id), nullptr);
    // Code 7 has no screen of its own and falls back to the title, as 0 does.
    EXPECT_EQ(core::screenForRoutingCode(0), core::ScreenId::Title);
    EXPECT_EQ(core::screenForRoutingCode(1), core::ScreenId::Spa);
    EXPECT_EQ(core::screenForRoutingCode(4), core::ScreenId::Levels);
    EXPECT_EQ(core::screenForRoutingCode(7), core::ScreenId::Title);
}
