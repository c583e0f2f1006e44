// The game's host methods as the desktop stands in for them: each request of
// the bridge does what its method means (the grown-ups' gate is off here).

#include <filesystem>
#include <fstream>

#include "../support/GameHarness.h"
#include "engine/backends/desktop/DesktopUrlHost.h"
#include "platform/HostBridge.h"
#include "tests/engine/services_host/HostTestSupport.h"

namespace {

// Takes the place of a browser: it notes each address in order and reports success, so nothing is
// opened during the test.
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
    RecordingOpener urls;
    int closes = 0;
    hosttest::ArgsRecord viewer;
    auto desktop = engine::makeDesktopHostCalls(
        platform::kHostMethods, urls, "https://store.example/more", [&] { ++closes; }, game.gallery,
        hosttest::ArgsRecord::program());
    auto& s = engine::services();
    s.host = desktop.get();
    s.writableDir = testing::TempDir();
    // Paths are made by plain joining, so the directory must end in a slash.
    if (!s.writableDir.ends_with('/')) s.writableDir += '/';
    // SNAP gives the number in the file name, so 3 makes the share request pick screenshot3.png,
    // which has to exist before the request.
    SNAP = 3;
    const std::string snapshot = s.writableDir + "screenshot3.png";
    std::ofstream(snapshot) << "png";

    // The three advert requests have no counterpart on the desktop: they may neither open an
    // address nor close the game.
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
    // The viewer is a separate program that records its arguments, so the test waits for its line;
    // the one argument is the gallery folder.
    EXPECT_EQ(viewer.waitForLines(1), (std::vector<std::string>{game.gallery}));
    EXPECT_EQ(game.events.count("gallery", R"("file":")" + snapshot + R"(","path":")"), 1);
    std::filesystem::remove(snapshot);
}
