// The game's host methods as the desktop stands in for them: each request of
// the bridge does what its method means (the grown-ups' gate is off here).

#include <filesystem>
#include <fstream>
#include <functional>

#include "../support/GameHarness.h"
#include "dressup/DressupView.h"
#include "engine/backends/desktop/DesktopUrlHost.h"
#include "makeup/MakeupView.h"
#include "platform/HostBridge.h"
#include "shell/HelloWorld.h"
#include "shell/LevelScreen.h"
#include "spa/SpaView.h"
#include "tests/engine/services_host/HostTestSupport.h"

namespace {

// Notes each address in order and opens nothing. It reports success, so the caller goes on as if a
// page had opened.
class RecordingOpener : public engine::UrlOpener {
  public:
    bool open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

}  // namespace

TEST(HostStandIn, TheDesktopDoesWhatEachOfTheGamesHostMethodsMeans) {
    GameHarness game;
    // urls and closes are declared before desktop and so outlive it. That matters because the
    // closing callback holds closes by reference.
    RecordingOpener urls;
    int closes = 0;
    hosttest::ArgsRecord viewer;
    auto desktop = engine::makeDesktopHostCalls(
        platform::kHostMethods, urls, "https://store.example/more", [&] { ++closes; }, game.gallery,
        hosttest::ArgsRecord::program());
    auto& s = engine::services();
    // The services get a bare pointer, so desktop must stay alive for as long as bridge calls go
    // through it.
    s.host = desktop.get();
    s.writableDir = testing::TempDir();
    // Paths are made by plain joining: without the slash, /tmp would give /tmpscreenshot3.png.
    if (!s.writableDir.ends_with('/')) s.writableDir += '/';
    // The share finds its picture by this number, so it must match the 3 in the file name below.
    SNAP = 3;
    const std::string snapshot = s.writableDir + "screenshot3.png";
    std::ofstream(snapshot) << "png";

    // The three advert requests have no desktop action. They are checked before the calls that do
    // act, so an address or a close could only come from them.
    platform::kivShowInterstitialAds();
    platform::kivShowApplovinVideoAds();
    platform::kivShowPopupAds();
    EXPECT_TRUE(urls.opened.empty());
    EXPECT_EQ(closes, 0);
    platform::kivShowMoreGames();
    EXPECT_EQ(urls.opened, (std::vector<std::string>{"https://store.example/more"}));
    platform::kivExitByBackKey();
    EXPECT_EQ(closes, 1);
    platform::kivShowShare();
    game.frames();
    // The viewer runs as a program of its own and notes its arguments, so the test waits for the
    // first line before comparing.
    EXPECT_EQ(viewer.waitForLines(1), (std::vector<std::string>{game.gallery}));
    EXPECT_EQ(game.events.count("gallery", R"("file":")" + snapshot + R"(","path":")"), 1);
    std::filesystem::remove(snapshot);
}

// Without a store page the desktop has no more-games page: no screen shows
// the button, and a tap where it would be opens nothing. With one, the button
// opens the game's own page there, never the store's bare address.
TEST(HostStandIn, MoreGamesShowsOnlyWithAStorePageAndOpensTheGamesOwnPage) {
    struct Screen {
        const char* name;
        // A function and not a finished scene, because every round needs a fresh one, built after
        // its own harness and host are in place.
        std::function<std::unique_ptr<engine::Scene>()> build;
        const char* button;
    };
    const Screen screens[] = {
        {"title", [] { return shell::HelloWorld::scene(); }, "moreButton"},
        {"activity selection", [] { return shell::LevelScreen::scene(); }, "moreGamesButton"},
        {"spa drawer", [] { return spa::SpaView::scene(); }, "moreGamesButton"},
        {"makeup drawer", [] { return makeup::MakeupView::scene(); }, "moreGamesButton"},
        {"dress-up drawer", [] { return dressup::DressupView::scene(); }, "moreGamesButton"},
    };
    engine::Settings configured = engine::defaultSettings();
    configured.storeUrl = "https://store.example/details";
    const std::string page = "https://store.example/details?id=com.velmora.Pearlwynn";
    for (const std::string& storePage : {std::string(), page}) {
        for (const Screen& screen : screens) {
            SCOPED_TRACE(std::string(screen.name) + (storePage.empty() ? ", no store" : ", store"));
            GameHarness game;
            RecordingOpener urls;
            // No case here leaves the game, so the closing callback is left null.
            auto desktop = engine::makeDesktopHostCalls(platform::kHostMethods, urls, storePage,
                                                        nullptr, game.gallery);
            engine::services().host = desktop.get();
            // The host itself says whether it offers the method, and the button's visibility below
            // must agree with that answer.
            EXPECT_EQ(desktop->offers("showMoreGames"), !storePage.empty());
            game.run(screen.build());
            game.wait(1.5);
            // The button exists by name in both rounds and is merely hidden without a store page,
            // so presence is asserted first and visibility compared after.
            engine::Node* button = game.find(screen.button);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->visible(), !storePage.empty());
            // The tap is made in both rounds, so the empty list also proves that a hidden button
            // takes no touches.
            game.tapNode(screen.button);
            game.wait(0.5);
            EXPECT_EQ(urls.opened, storePage.empty() ? std::vector<std::string>{}
                                                     : std::vector<std::string>{page});
        }
    }
    // Ties the address used above to the one built from the configured store address and the
    // game's own query, so the two cannot drift apart.
    EXPECT_EQ(engine::gameStorePage(configured, platform::kStorePageQuery), page);
}
